// TRACE: a wide filled strip along picked points, one four-cornered solid
// per straight piece, the corners of two pieces mitred to the same points at
// every bend. The width is TRACEWID.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADLine;

namespace velmo {

// D := the unit vector from A to B in the XY plane; False (D zero) when
// their XY distance is 1e-12 or less.
bool TraceDirection(const TPoint3D& A, const TPoint3D& B, TPoint3D& D);
// The corner offset at a bend: N the left normal of this piece, H half the
// width, E the unit direction of the neighbouring piece.
TPoint3D MiterOffset(const TPoint3D& N, double H, const TPoint3D& E);
// The corners of piece Index (from point Index to Index + 1): C1 and C2 at
// its start, left and right; C3 and C4 at its end. False for a missing or
// zero-length piece.
bool TraceSegmentCorners(const std::vector<TPoint3D>& Points, int Index, double Width, TPoint3D& C1, TPoint3D& C2,
                         TPoint3D& C3, TPoint3D& C4);

}  // namespace velmo

class TTraceCmd : public TCADCommand {
 public:
  explicit TTraceCmd(TCommandContext* AContext);
  ~TTraceCmd() override;
  // 0 the width, 1 the start point, 2 further points.
  std::int32_t TraceStep = 0;
  std::vector<TPoint3D> TracePoints;
  std::unique_ptr<TCADLine> PreviewLine;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  bool AcceptsTokenStream() override;

 private:
  void TracePrompt();
  void AddTraceSolid(int Index);
  void EndTrace();
  double Width() const;
};
