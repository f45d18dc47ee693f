// Helpers of the text tests: a recording context that keeps the placement of
// every transformed text, and a scope in which no TrueType face is found, so
// that line extents come from the line heights alone whatever fonts the
// machine has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/RecordingRenderContext.h"
#include "render/TTFGlyphBounds.h"

namespace velmo::test {

class TPlacementRC : public TRecordingRC {
 public:
  struct TPlaced {
    std::string Text;
    TAffineMatrix2D M;
    TFont Font;
  };
  std::vector<TPlaced> Placed;
  void TextOutTransformed(std::string_view Text, const TAffineMatrix2D& M) override {
    Placed.push_back({std::string(Text), M, Font});
    TRecordingRC::TextOutTransformed(Text, M);
  }
};

class TNoTrueTypeFacesScope {
 public:
  TNoTrueTypeFacesScope() { velmo::SetFontIndexRootsForTest({"/nonexistent-font-folder"}); }
  ~TNoTrueTypeFacesScope() { velmo::SetFontIndexRootsForTest({}); }
  TNoTrueTypeFacesScope(const TNoTrueTypeFacesScope&) = delete;
  TNoTrueTypeFacesScope& operator=(const TNoTrueTypeFacesScope&) = delete;
};

}  // namespace velmo::test
