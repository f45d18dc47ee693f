// Line layout of multiline-text runs (see render/TextLayout.h).
#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "render/SHXFont.h"
#include "render/TextLayout.h"

namespace {

std::int32_t RoundInt(double V) { return static_cast<std::int32_t>(velmo::RoundHalfEven(V)); }

// Characters of a UTF-8 text, each counted by its lead byte's length.
std::int32_t Utf8Count(std::string_view S) {
  std::int32_t n = 0;
  for (std::size_t i = 0; i < S.size(); ++n) {
    const auto b = static_cast<std::uint8_t>(S[i]);
    const std::size_t len = b >= 240 && b <= 247 ? 4 : b >= 224 ? (b <= 239 ? 3 : 1) : b >= 192 ? 2 : 1;
    i += std::min(len, S.size() - i);
  }
  return n;
}

struct TTab {
  std::int32_t Position = 0;
  char Alignment = 'l';
};

class TLineLayout {
 public:
  TLineLayout(TMTextLayoutLineArray& Lines, TCADRenderContext& Canvas, std::int32_t WrapWidth, double Scale,
              const std::string& DefaultFontName, bool DefaultBold, bool DefaultItalic,
              std::int32_t DefaultPixelHeight, std::int32_t DefaultAlignment)
      : lines_(Lines),
        canvas_(Canvas),
        wrap_(WrapWidth),
        scale_(Scale),
        defaultFont_(DefaultFontName),
        defaultBold_(DefaultBold),
        defaultItalic_(DefaultItalic),
        defaultHeight_(DefaultPixelHeight),
        defaultAlignment_(DefaultAlignment),
        alignment_(DefaultAlignment) {}

  void Run(const TMTextRunArray& Runs) {
    lines_.clear();
    lines_.reserve(16);
    for (const TMTextRun& run : Runs) {
      alignment_ = run.Alignment >= 0 ? run.Alignment : defaultAlignment_;
      if (run.Kind == mrkParagraph) {
        if (pending_) ApplyParaLayout(run.ParaProps);
        TMTextLayoutLine& line = Current();
        line.ParagraphEnd = true;
        line.ColumnBreak = run.ColumnBreak;
        ++line.CharCount;
        ++chars_;
        line.SpaceAfter = spaceAfter_;
        NewLine();
        pending_ = true;
        continue;
      }
      if (pending_) {
        ApplyParaLayout(run.ParaProps);
        pending_ = false;
      }
      if (run.Kind == mrkTab)
        Tab(run);
      else if (run.Kind == mrkStack)
        Stack(run);
      else if (run.Kind == mrkText && !run.Text.empty())
        Text(run);
    }
    if (!lines_.empty()) {
      lines_.back().ParagraphEnd = true;
      lines_.back().SpaceAfter = 0.0;
    }
    for (TMTextLayoutLine& line : lines_) {
      line.RunCount = static_cast<std::int32_t>(line.Runs.size());
      if (line.Height < 1) line.Height = defaultHeight_;
      if (line.LineHeight <= 0) line.LineHeight = defaultHeight_;
    }
  }

 private:
  void NewLine() {
    TMTextLayoutLine line;
    InitLine(line);
    lines_.push_back(std::move(line));
    curX_ = 0;
  }
  void InitLine(TMTextLayoutLine& Line) const {
    Line = TMTextLayoutLine{};
    Line.Runs.reserve(8);
    Line.Alignment = alignment_;
    Line.FirstChar = chars_;
    Line.LeftIndent = std::max(0, left_);
    Line.RightIndent = std::max(0, right_);
    Line.LineSpacingKind = lsKind_;
    Line.LineSpacing = lsValue_;
    Line.LineSpacingPixels = lsPixels_;
  }
  TMTextLayoutLine& Current() {
    if (lines_.empty() || closed_) {
      closed_ = false;
      NewLine();
    }
    return lines_.back();
  }
  std::int32_t Available() const {
    const TMTextLayoutLine& line = lines_.back();
    return std::max(1, wrap_ - line.LeftIndent - line.RightIndent);
  }
  // Starts a new line when the item of Width does not fit after what the
  // current line holds.
  void WrapFor(std::int32_t Width) {
    if (wrap_ >= 1 && curX_ >= 1 && Available() < curX_ + Width) NewLine();
  }

  void ApplyParaLayout(const TMTextParaProps& P) {
    left_ = RoundInt(P.LeftIndent * scale_);
    right_ = RoundInt(P.RightIndent * scale_);
    first_ = RoundInt(P.FirstIndent * scale_);
    spaceAfter_ = P.SpaceAfter * scale_;
    lsKind_ = P.LineSpacingKind;
    lsValue_ = P.LineSpacing;
    lsPixels_ = P.LineSpacing * scale_;
    tabs_.clear();
    for (const TMTextTabStop& t : P.Tabs) tabs_.push_back({RoundInt(t.Position * scale_), t.Alignment});
    TMTextLayoutLine& line = Current();
    InitLine(line);
    curX_ = 0;
    line.LeftIndent = std::max(0, left_ + first_);
    line.Alignment = alignment_;
    line.SpaceBefore = P.SpaceBefore * scale_;
  }

  void SetRunFont(const TMTextRun& R) {
    const std::string& name = R.FontName.empty() ? defaultFont_ : R.FontName;
    // Runs of one text mostly share a font: it is resolved when it changes.
    if (!resolved_ || name != name_) {
      name_ = name;
      shx_ = nullptr;
      if (name_.size() >= 5 && velmo::SameTextAscii(std::string_view(name_).substr(name_.size() - 4), ".shx")) {
        shx_ = SHXFontCache ? SHXFontCache->GetFont(name_) : nullptr;
        family_ = SHXFontToTrueType(name_);
      } else {
        family_ = SubstituteFontName(name_);
      }
      resolved_ = true;
    }
    bold_ = R.Bold;
    italic_ = R.Italic;
    if (!bold_ && !italic_ && R.FontName.empty()) {
      bold_ = defaultBold_;
      italic_ = defaultItalic_;
    }
    pixelHeight_ = std::max(1, RoundInt(R.Height * scale_));
    pixelHeightD_ = R.Height * scale_;
    if (pixelHeightD_ <= 0) pixelHeightD_ = defaultHeight_;
    widthFactor_ = R.WidthFactor < 0.01 ? 1.0 : R.WidthFactor;
    tracking_ = R.Tracking <= 0 ? 1.0 : R.Tracking;
    oblique_ = R.Oblique;
    if (TFont* f = canvas_.GetFont()) {
      f->Name = family_;
      f->Style = (bold_ ? fsBold : 0u) | (italic_ ? fsItalic : 0u);
      f->Height = FontPointsToHeight(pixelHeight_);
    }
  }

  std::int32_t MeasureRunText(const std::string& Text, std::int32_t Height) {
    if (shx_) return SHXTextSize(shx_, Text, Height, widthFactor_).first;
    return RoundInt(canvas_.TextWidth(Text) * widthFactor_);
  }

  void AddRun(TMTextLayoutRun Run, std::int32_t Chars) {
    TMTextLayoutLine& line = Current();
    Run.FirstChar = chars_;
    Run.CharCount = Chars;
    line.Width += Run.Width;
    curX_ += Run.Width;
    line.Height = std::max(line.Height, Run.Height);
    line.LineHeight = std::max(line.LineHeight, pixelHeightD_);
    line.CharCount += Chars;
    chars_ += Chars;
    if (line.Runs.size() == line.Runs.capacity()) line.Runs.reserve(2 * line.Runs.size() + 4);
    line.Runs.push_back(std::move(Run));
  }

  void Tab(const TMTextRun& R) {
    TMTextLayoutLine& line = Current();
    const std::int32_t x = line.LeftIndent + curX_;
    const std::int32_t t = std::max(1, RoundInt(defaultHeight_ * 4.0));
    std::int32_t target = -1;
    for (const TTab& stop : tabs_)
      if (stop.Position > x) {
        target = stop.Position;
        break;
      }
    if (target < 0) target = t * (x / t + 1);
    std::int32_t width = target - x;
    if (width < 1) width = t;
    TMTextLayoutRun run;
    run.FontName = defaultFont_;
    run.Bold = defaultBold_;
    run.Italic = defaultItalic_;
    run.Color = MTextNoColor;
    run.WidthFactor = 1.0;
    run.Width = width;
    run.Height = R.Height <= 0 ? defaultHeight_ : std::max(1, RoundInt(R.Height * scale_));
    AddRun(std::move(run), 1);
  }

  void Stack(const TMTextRun& R) {
    SetRunFont(R);
    const std::int32_t small = std::max(1, RoundInt(pixelHeight_ * 0.7));
    if (TFont* f = canvas_.GetFont()) f->Height = FontPointsToHeight(small);
    const std::int32_t top = MeasureRunText(R.StackTop, small);
    const std::int32_t bottom = MeasureRunText(R.StackBottom, small);
    std::int32_t gap = 0;
    std::int32_t width = 0;
    if (R.StackType == '#') {
      gap = std::max(1, RoundInt(pixelHeight_ * 0.5));
      width = gap + top + bottom;
    } else {
      const std::int32_t margin = std::max(1, RoundInt(pixelHeight_ * 0.1));
      width = 2 * margin + std::max(top, bottom);
    }
    Current();
    WrapFor(width);
    TMTextLayoutRun run = FontRun();
    run.Color = R.Color;
    run.Width = width;
    run.StackTop = R.StackTop;
    run.StackBottom = R.StackBottom;
    run.StackType = R.StackType ? R.StackType : '/';
    run.StackTopWidth = top;
    run.StackBottomWidth = bottom;
    run.StackGap = gap;
    AddRun(std::move(run), 1);
  }

  TMTextLayoutRun FontRun() const {
    TMTextLayoutRun run;
    run.FontName = name_;
    run.Bold = bold_;
    run.Italic = italic_;
    run.Height = pixelHeight_;
    run.WidthFactor = widthFactor_;
    run.Oblique = oblique_;
    run.Tracking = tracking_;
    return run;
  }

  void Text(const TMTextRun& R) {
    SetRunFont(R);
    std::size_t start = 0;
    const std::string& s = R.Text;
    while (start < s.size()) {
      std::size_t end = s.find(' ', start);
      end = end == std::string::npos ? s.size() : end + 1;
      std::string word = s.substr(start, end - start);
      start = end;
      const std::int32_t width =
          shx_ ? RoundInt(SHXTextSize(shx_, word, pixelHeight_, widthFactor_).first * tracking_)
               : RoundInt(canvas_.TextWidth(word) * widthFactor_ * tracking_);
      Current();
      WrapFor(width);
      TMTextLayoutRun run = FontRun();
      const std::int32_t chars = Utf8Count(word);
      run.Text = std::move(word);
      run.Underline = R.Underline;
      run.Overline = R.Overline;
      run.Strike = R.Strike;
      run.Color = R.Color;
      run.Width = width;
      AddRun(std::move(run), chars);
    }
  }

  TMTextLayoutLineArray& lines_;
  TCADRenderContext& canvas_;
  std::int32_t wrap_;
  double scale_;
  std::string defaultFont_;
  bool defaultBold_;
  bool defaultItalic_;
  std::int32_t defaultHeight_;
  std::int32_t defaultAlignment_;

  std::int32_t alignment_;
  bool pending_ = true;
  bool closed_ = false;
  std::int32_t curX_ = 0;
  std::int32_t chars_ = 0;
  std::int32_t left_ = 0;
  std::int32_t right_ = 0;
  std::int32_t first_ = 0;
  double spaceAfter_ = 0.0;
  char lsKind_ = 0;
  double lsValue_ = 0.0;
  double lsPixels_ = 0.0;
  std::vector<TTab> tabs_;

  std::string name_;
  std::string family_;
  bool resolved_ = false;
  const TSHXFont* shx_ = nullptr;
  bool bold_ = false;
  bool italic_ = false;
  std::int32_t pixelHeight_ = 1;
  double pixelHeightD_ = 0.0;
  double widthFactor_ = 1.0;
  double tracking_ = 1.0;
  double oblique_ = 0.0;
};

}  // namespace

void LayoutMTextRuns(TMTextLayoutLineArray& Lines, const TMTextRunArray& Runs, TCADRenderContext& Canvas,
                     std::int32_t WrapWidth, double Scale, const std::string& DefaultFontName, bool DefaultBold,
                     bool DefaultItalic, std::int32_t DefaultPixelHeight, std::int32_t DefaultAlignment) {
  TLineLayout(Lines, Canvas, WrapWidth, Scale, DefaultFontName, DefaultBold, DefaultItalic, DefaultPixelHeight,
              DefaultAlignment)
      .Run(Runs);
}
