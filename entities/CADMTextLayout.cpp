// TCADMText: Draw, in two halves. The layout parses the contents into runs,
// breaks them into lines (render/TextLayout.h), gives each line its ink
// extents and baseline by the line-spacing rules, distributes the lines over
// columns, sizes the box and anchors it by the attachment point; its results
// stay in the entity. The painting draws the background mask, every piece of
// every line (TrueType runs through the context's transformed text output,
// SHX runs as strokes, stacked fractions, tracking, overlines) and the frame
// of a selected text.
//
// Units: the layout works in layout pixels, s of them per drawing unit; the
// view draws at vs pixels per drawing unit; k = vs / s turns layout pixels
// into view pixels. A layout point (x, y) lies on screen at
// O + k (x c' - y s', y c' + x s'), O the screen position of the box's
// top-left corner and (c', s') the text's direction on screen.
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <typeinfo>

#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADMText.h"
#include "render/SHXFont.h"
#include "render/TTFGlyphBounds.h"
#include "render/TextPlacement.h"

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr double kSpacing = 1.6667;  // the line-spacing factor, exactly this

std::int32_t RoundInt(double V) { return static_cast<std::int32_t>(velmo::RoundHalfEven(V)); }

bool IsShxName(std::string_view Name) {
  return Name.size() > 4 && velmo::SameTextAscii(Name.substr(Name.size() - 4), ".shx");
}

const TSHXFont* ShxFontOf(std::string_view Name) {
  if (!IsShxName(Name) || !SHXFontCache) return nullptr;
  return SHXFontCache->GetFont(Name);
}

bool IsBlank(std::string_view S) {
  for (const char c : S)
    if (c != ' ') return false;
  return true;
}

}  // namespace

// What a layout gives that does not depend on where the view shows it.
struct TCADMText::TLayoutCache {
  // The inputs.
  std::string Contents;
  std::string FontName;
  bool Bold = false, Italic = false;
  double Height = 0, WidthFactor = 0, S = 0, LineSpacing = 0, DefinedHeight = 0, ColumnWidth = 0, ColumnGutter = 0;
  std::int32_t Wp = 0, Fpx = 0, Alignment = 0, LineSpacingStyle = 0, ColumnType = 0, ColumnCount = 0;
  bool ColumnAutoHeight = false, Columns = false;
  std::vector<double> ColumnHeights;
  const std::type_info* Context = nullptr;
  const void* FontCache = nullptr;
  // The results.
  TMTextLayoutLineArray Lines;
  std::vector<double> Asc, Desc, Y;
  std::vector<std::int32_t> Col;
  std::vector<std::int32_t> ColumnCharCounts;
  std::int32_t n = 1;
  double pitch = 0, lw = 0, lh = 0, mw = 0;
  // Per piece: the SHX font it is drawn with (nullptr for TrueType) and the
  // TrueType family that stands for it.
  std::vector<std::vector<const TSHXFont*>> Shx;
  std::vector<std::vector<std::string>> Family;
};

// The quantities of one Draw.
struct TCADMText::TLayoutPass {
  TMTextFont Font;
  double vs = 0, s = 0, k = 0, th = 0;
  std::int32_t hpx = 1, fpx = 1, wp = 0;
  bool gl = false;
  const TLayoutCache* C = nullptr;  // the layout
  double W = 0, Hb = 0, dx = 0, dy = 0;
  double Ox = 0, Oy = 0;  // screen position of the box's top-left
  double rs = 0, cs = 1, sn = 0;  // screen rotation (degrees), cos(-rs), sin(-rs)
  TColor EntityColor = 0;
  // Layout point to screen.
  void ToScreen(double X, double Y0, double& SX, double& SY) const {
    SX = Ox + k * (X * cs - Y0 * sn);
    SY = Oy + k * (Y0 * cs + X * sn);
  }
  TPoint ScreenPoint(double X, double Y0) const {
    double sx = 0, sy = 0;
    ToScreen(X, Y0, sx, sy);
    return TPoint{RoundInt(sx), RoundInt(sy)};
  }
};

namespace {

// The line-spacing rules over one pass.
struct TSpacing {
  const TMTextLayoutLineArray& Lines;
  const std::vector<double>& Asc;
  const std::vector<double>& Desc;
  double th;
  std::int32_t Style;
  double Factor;

  char Kind(std::size_t I) const { return Lines[I].LineSpacingKind; }
  double Value(std::size_t I) const { return Lines[I].LineSpacingPixels; }

  double FirstLineBaseline(std::size_t I) const {
    switch (Kind(I)) {
      case 'a': return std::max(Asc[I], (4 * Value(I) - th) / 3);
      case 'e': return Value(I);
      case 'm': return Asc[I];
      default: return Style == 2 ? th : Asc[I];
    }
  }
  double LineAdvance(std::size_t I) const {
    const double a = Lines[I].LineHeight;
    const double next = I + 1 < Asc.size() ? Asc[I + 1] : Asc[I];
    double v = 0;
    switch (Kind(I)) {
      case 'a': v = std::max(Value(I) * kSpacing, 2 * a / 3 + next); break;
      case 'e': v = Value(I) * kSpacing; break;
      case 'm': v = (2 * a / 3 + next) * Lines[I].LineSpacing; break;
      default: v = Style == 2 ? Factor * kSpacing * th : ((a + th) / 3 + next) * Factor; break;
    }
    return std::max(v, 1.0);
  }
  double LineBottom(std::size_t I, double Y) const {
    const double a = Lines[I].LineHeight;
    switch (Kind(I)) {
      case 'a': return Y + std::max(Desc[I], th / 3);
      case 'e': return Y + Desc[I];
      case 'm': return Y + std::max(Desc[I], a / 3);
      default: return Style == 2 ? Y + std::max(Desc[I], th / 3) : Y + Desc[I];
    }
  }
};

// The TrueType faces of one layout's pieces, each looked up once: the
// family, else the family that stands for it. Used under FontIndexLock.
class TExtentFaces {
 public:
  TTTFBoundsFont* Face(const std::string& Name, bool Bold, bool Italic) {
    for (const TEntry& e : memo_)
      if (e.Bold == Bold && e.Italic == Italic && e.Name == Name) return e.Face;
    TTTFBoundsFont* f = GetBoundsFont(Name, Bold, Italic);
    if (!f) f = GetBoundsFont(SubstituteFontName(Name), Bold, Italic);
    memo_.push_back({Name, Bold, Italic, f});
    return f;
  }

 private:
  struct TEntry {
    std::string Name;
    bool Bold, Italic;
    TTTFBoundsFont* Face;
  };
  std::vector<TEntry> memo_;
};

// Ink ascent and descent of one line in layout pixels, at least the line
// height above the baseline.
void LineExtents(const TMTextLayoutLine& Line, TExtentFaces& Faces, double& Asc, double& Desc) {
  Asc = Line.LineHeight;
  Desc = 0.0;
  for (const TMTextLayoutRun& piece : Line.Runs) {
    if (piece.StackType != 0 || piece.Text.empty() || IsBlank(piece.Text)) continue;
    double ph = piece.Height;
    if (Line.Height >= 1) ph *= Line.LineHeight / Line.Height;
    double up = 0.0, down = 0.0;
    if (IsShxName(piece.FontName)) {
      const TSHXFont* font = ShxFontOf(piece.FontName);
      if (!font || font->FAscent <= 0) continue;
      for (std::size_t pos = 0; pos < piece.Text.size();) {
        const std::uint8_t code = NextSHXChar(piece.Text, pos);
        const TSHXGlyphMetrics& g = font->FGlyphs[code];
        if (code == ' ' || !font->GetShape(code)) continue;
        up = std::max(up, g.Top / font->FAscent);
        down = std::max(down, -g.Bottom / font->FAscent);
      }
    } else if (TTTFBoundsFont* face = Faces.Face(piece.FontName, piece.Bold, piece.Italic)) {
      face->MeasureVerticalExtent(piece.Text, up, down);
    }
    Asc = std::max(Asc, up * ph);
    Desc = std::max(Desc, down * ph);
  }
}

}  // namespace

// ===========================================================================
// Layout
// ===========================================================================

bool TCADMText::Layout(TCADRenderContext& RC, const TViewportParams& View, TLayoutPass& L) {
  L.Font = ResolveFont(View);
  const double H = L.Font.Height;
  L.gl = RC.IsOpenGL();
  L.vs = (View.ScaleX + View.ScaleY) * 0.5;
  L.hpx = std::max(1, RoundInt(H * L.vs));
  L.s = (H <= 0 || (!L.gl && RC.GetCanvas() != nullptr)) ? L.vs : 32.0 / H;
  if (!(L.s > 0) || !std::isfinite(L.s)) return false;
  L.k = L.vs / L.s;
  L.fpx = std::max(1, RoundInt(H * L.s));
  L.th = H * L.s;
  L.wp = RoundInt((HasColumns() ? ColumnWidth : Width) * L.s);
  L.EntityColor = GetEffectiveColor(RC.Frame);

  if (TFont* f = RC.GetFont()) {
    f->Name = SubstituteFontName(L.Font.Name);
    f->Style = (L.Font.Bold ? fsBold : 0u) | (L.Font.Italic ? fsItalic : 0u);
    f->Color = L.EntityColor;
    f->Size = 0;
    f->Height = FontPointsToHeight(L.fpx);
    f->Orientation = 0;
  }
  if (TBrush* b = RC.GetBrush()) b->Style = TBrushStyle::bsClear;

  // The same inputs give the same layout: take the last one when they agree.
  const bool columns = HasColumns();
  const TLayoutCache* last = layoutCache_.get();
  const bool same = last && last->S == L.s && last->Wp == L.wp && last->Fpx == L.fpx && last->Height == H &&
                    last->WidthFactor == L.Font.WidthFactor && last->Bold == L.Font.Bold &&
                    last->Italic == L.Font.Italic && last->Alignment == Attachment % 3 &&
                    last->LineSpacing == LineSpacing && last->LineSpacingStyle == LineSpacingStyle &&
                    last->Columns == columns && last->ColumnType == ColumnType && last->ColumnCount == ColumnCount &&
                    last->ColumnWidth == ColumnWidth && last->ColumnGutter == ColumnGutter &&
                    last->ColumnAutoHeight == ColumnAutoHeight && last->DefinedHeight == DefinedHeight &&
                    last->ColumnHeights == ColumnHeights && last->Context == &typeid(RC) &&
                    last->FontCache == SHXFontCache && last->FontName == L.Font.Name && last->Contents == Contents;
  if (!same) {
    auto c = std::make_shared<TLayoutCache>();
    c->Contents = Contents;
    c->FontName = L.Font.Name;
    c->Bold = L.Font.Bold;
    c->Italic = L.Font.Italic;
    c->Height = H;
    c->WidthFactor = L.Font.WidthFactor;
    c->S = L.s;
    c->Wp = L.wp;
    c->Fpx = L.fpx;
    c->Alignment = Attachment % 3;
    c->LineSpacing = LineSpacing;
    c->LineSpacingStyle = LineSpacingStyle;
    c->Columns = columns;
    c->ColumnType = ColumnType;
    c->ColumnCount = ColumnCount;
    c->ColumnWidth = ColumnWidth;
    c->ColumnGutter = ColumnGutter;
    c->ColumnAutoHeight = ColumnAutoHeight;
    c->DefinedHeight = DefinedHeight;
    c->ColumnHeights = ColumnHeights;
    c->Context = &typeid(RC);
    c->FontCache = SHXFontCache;
    LayOutLines(RC, L, *c);
    layoutCache_ = std::move(c);
  }
  const TLayoutCache& C = *layoutCache_;
  L.C = &C;
  if (C.Lines.empty()) {
    if (CaretMapEnabled) {
      CaretSlots.clear();
      CaretLines.clear();
    }
    LayoutOffsetX = LayoutOffsetY = LayoutWidth = LayoutHeight = 0.0;
    return false;
  }
  ActualHeight = C.lh / L.s;
  if (columns) ColumnCharCounts = C.ColumnCharCounts;
  L.W = C.lw * L.k;
  L.Hb = C.lh * L.k;
  const std::int32_t hor = Attachment % 3, ver = Attachment / 3;
  L.dx = hor == 0 ? 0.0 : hor == 1 ? -L.W / 2 : -L.W;
  L.dy = ver == 0 ? 0.0 : ver == 1 ? -L.Hb / 2 : -L.Hb;
  LayoutOffsetX = L.dx / L.vs;
  LayoutOffsetY = L.dy / L.vs;
  LayoutWidth = C.lw / L.s;
  LayoutHeight = C.lh / L.s;

  // Where the box lies on screen.
  const TPoint3D p0 = GetPoint(0);
  L.rs = Rotation;
  if (!View.Is3D) {
    const double r = Rotation / kDegPerRad;
    double ddx = 1.0, ddy = 0.0;
    ScreenDirection(p0, TPoint3D{p0.X + std::cos(r), p0.Y + std::sin(r), p0.Z}, View, ddx, ddy);
    L.rs = std::atan2(-ddy, ddx) * kDegPerRad;
  }
  L.cs = std::cos(-L.rs / kDegPerRad);
  L.sn = std::sin(-L.rs / kDegPerRad);
  const TPoint pp = WorldToScreen(p0, View);
  const double px = pp.X, py = pp.Y;
  if (std::fabs(L.rs) <= 0.001) {
    L.Ox = px + L.dx;
    L.Oy = py + L.dy;
  } else {
    L.Ox = px + L.dx * L.cs - L.dy * L.sn;
    L.Oy = py + L.dx * L.sn + L.dy * L.cs;
  }
  return true;
}

void TCADMText::LayOutLines(TCADRenderContext& RC, const TLayoutPass& L, TLayoutCache& C) const {
  const double H = L.Font.Height;
  TMTextRunArray runs;
  ParseMTextRuns(runs, Contents, H, L.Font.WidthFactor);
  LayoutMTextRuns(C.Lines, runs, RC, L.wp, L.s, L.Font.Name, L.Font.Bold, L.Font.Italic, L.fpx,
                  static_cast<std::int32_t>(Attachment % 3));
  const std::size_t count = C.Lines.size();
  if (count == 0) return;

  C.Asc.assign(count, 0.0);
  C.Desc.assign(count, 0.0);
  C.Y.assign(count, 0.0);
  C.Col.assign(count, 0);
  C.Shx.resize(count);
  C.Family.resize(count);
  {
    std::lock_guard<std::mutex> lock(FontIndexLock);
    TExtentFaces faces;
    for (std::size_t i = 0; i < count; ++i) LineExtents(C.Lines[i], faces, C.Asc[i], C.Desc[i]);
  }
  // The font of every piece, looked up once per name.
  const std::string* lastName = nullptr;
  const TSHXFont* lastShx = nullptr;
  std::string lastFamily;
  for (std::size_t i = 0; i < count; ++i) {
    C.Shx[i].reserve(C.Lines[i].Runs.size());
    C.Family[i].reserve(C.Lines[i].Runs.size());
    for (const TMTextLayoutRun& piece : C.Lines[i].Runs) {
      if (!lastName || *lastName != piece.FontName) {
        lastName = &piece.FontName;
        lastShx = ShxFontOf(piece.FontName);
        lastFamily = lastShx ? SHXFontToTrueType(piece.FontName) : SubstituteFontName(piece.FontName);
      }
      C.Shx[i].push_back(lastShx);
      C.Family[i].push_back(lastFamily);
    }
  }
  const TSpacing spacing{C.Lines, C.Asc, C.Desc, L.th, LineSpacingStyle, LineSpacing};

  // Vertical placement and columns.
  const bool columns = HasColumns();
  auto heightLimit = [&](std::int32_t Column) {
    double x = DefinedHeight;
    if (ColumnType == 2 && !ColumnAutoHeight && !ColumnHeights.empty())
      x = ColumnHeights[static_cast<std::size_t>(
          std::min<std::int32_t>(Column, static_cast<std::int32_t>(ColumnHeights.size()) - 1))];
    return x > 0 ? x * L.s : std::numeric_limits<double>::max();
  };
  auto canStartColumn = [&](std::int32_t Column) { return ColumnType != 1 || Column < ColumnCount - 1; };
  std::int32_t c = 0;
  bool first = true;
  C.mw = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const TMTextLayoutLine& line = C.Lines[i];
    if (!first) {
      const TMTextLayoutLine& prev = C.Lines[i - 1];
      C.Y[i] = C.Y[i - 1] + spacing.LineAdvance(i - 1) + prev.SpaceAfter + line.SpaceBefore;
      if (columns && C.Y[i] > heightLimit(c) + L.th * 0.001 && canStartColumn(c)) {
        ++c;
        first = true;
      }
    }
    if (first) C.Y[i] = spacing.FirstLineBaseline(i) + line.SpaceBefore;
    C.Col[i] = c;
    first = false;
    if (columns && line.ColumnBreak && canStartColumn(c)) {
      ++c;
      first = true;
    }
    C.mw = std::max(C.mw, static_cast<double>(line.LeftIndent + line.Width + line.RightIndent));
  }

  // The box.
  double lh = 0.0;
  for (std::size_t i = 0; i < count; ++i)
    if (i + 1 == count || C.Col[i + 1] != C.Col[i]) lh = std::max(lh, spacing.LineBottom(i, C.Y[i]));
  C.lh = std::max(lh, 0.0);
  C.n = 1;
  C.pitch = 0.0;
  if (columns) {
    C.n = C.Col.back() + 1;
    if (ColumnType == 1) C.n = std::max(C.n, ColumnCount);
    C.pitch = (ColumnWidth + ColumnGutter) * L.s;
    C.ColumnCharCounts.assign(static_cast<std::size_t>(std::max(C.n, 0)), 0);
    for (std::size_t i = 0; i < count; ++i)
      if (C.Col[i] >= 0 && C.Col[i] < C.n)
        C.ColumnCharCounts[static_cast<std::size_t>(C.Col[i])] += C.Lines[i].CharCount;
    C.lw = RoundInt((C.n - 1) * ColumnGutter * L.s + C.n * ColumnWidth * L.s);
  } else {
    C.lw = L.wp >= 1 ? L.wp : C.mw;
  }
}

// ===========================================================================
// Painting
// ===========================================================================

void TCADMText::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (RC.IsOpenGL() && RC.IsSuspended()) return;
  if (Points.empty()) return;
  const TColor color = GetEffectiveColor(RC.Frame);
  if (View.QuickText) {
    TPoint3DArray box;
    GetTessellation(box);
    if (box.size() < 2) return;
    TPointArray screen;
    for (const TPoint3D& p : box) screen.push_back(WorldToScreen(p, View));
    if (TPen* pen = RC.GetPen()) {
      pen->Style = TPenStyle::psSolid;
      pen->Width = 1;
      pen->Color = color;
    }
    RC.Polyline(screen);
    return;
  }
  if (!FieldCode.empty()) {
    TPoint3DArray box;
    GetTessellation(box);
    TPointArray screen;
    for (const TPoint3D& p : box) screen.push_back(WorldToScreen(p, View));
    DrawFieldBackground(RC, screen);
  }
  TLayoutPass L;
  if (!Layout(RC, View, L)) return;
  Paint(RC, View, L);
}

void TCADMText::Paint(TCADRenderContext& RC, const TViewportParams& View, TLayoutPass& L) {
  (void)View;
  // The background mask.
  if (BgFill) {
    TPen* pen = RC.GetPen();
    TBrush* brush = RC.GetBrush();
    if (brush) {
      brush->Color = BgColor == 0x20000000 ? 0xFFFFFF : BgColor;
      brush->Style = TBrushStyle::bsSolid;
    }
    if (pen) pen->Style = TPenStyle::psClear;
    const double m = RoundInt(L.hpx * BgOffset);
    if (std::fabs(L.rs) <= 0.001) {
      RC.FillRect(TRect{RoundInt(L.Ox - m), RoundInt(L.Oy - m), RoundInt(L.Ox + L.W + m), RoundInt(L.Oy + L.Hb + m)});
    } else {
      const double corners[4][2] = {{-m, -m}, {L.W + m, -m}, {L.W + m, L.Hb + m}, {-m, L.Hb + m}};
      TPointArray poly;
      for (const auto& cr : corners)
        poly.push_back(
            TPoint{RoundInt(L.Ox + cr[0] * L.cs - cr[1] * L.sn), RoundInt(L.Oy + cr[1] * L.cs + cr[0] * L.sn)});
      RC.Polygon(poly);
    }
    if (pen) pen->Style = TPenStyle::psSolid;
    if (brush) brush->Style = TBrushStyle::bsClear;
  }

  // The lines.
  const bool columns = HasColumns();
  if (CaretMapEnabled) {
    CaretLines.assign(L.C->Lines.size(), TMTextCaretLine{});
    CaretSlots.clear();
  }
  const TLayoutCache& C = *L.C;
  for (std::size_t i = 0; i < C.Lines.size(); ++i) {
    const TMTextLayoutLine& line = C.Lines[i];
    double av = 0.0, cx = 0.0;
    if (columns) {
      av = L.wp - line.LeftIndent - line.RightIndent;
      const std::int32_t j = ColumnFlowReversed ? C.n - C.Col[i] - 1 : C.Col[i];
      cx = RoundInt(j * C.pitch);
    } else {
      av = C.lw - line.LeftIndent - line.RightIndent;
    }
    double x = line.LeftIndent;
    const std::int32_t avi = static_cast<std::int32_t>(av);
    if (line.Alignment == 1)
      x = (avi - line.Width) / 2 + line.LeftIndent;
    else if (line.Alignment == 2)
      x = line.LeftIndent + av - line.Width;
    x = std::max(x, static_cast<double>(line.LeftIndent));
    double gap = 0.0;
    const std::size_t pieces = line.Runs.size();
    if ((line.Alignment == 4 || (line.Alignment == 3 && !line.ParagraphEnd)) && pieces > 1 && line.Width < av)
      gap = (av - line.Width) / static_cast<double>(pieces - 1);
    double pen = x + cx;
    const double y = C.Y[i];
    if (CaretMapEnabled) {
      TMTextCaretLine& cl = CaretLines[i];
      cl.Top = (y - line.LineHeight) / L.s;
      cl.Baseline = y / L.s;
      cl.Bottom = (line.LineHeight / 3 + y) / L.s;
      cl.StartX = pen / L.s;
      cl.FirstChar = line.FirstChar;
      cl.CharCount = line.CharCount;
    }
    for (std::size_t j = 0; j < pieces; ++j) {
      const TMTextLayoutRun& piece = line.Runs[j];
      DrawPiece(RC, L, piece, C.Shx[i][j], C.Family[i][j], pen, y, static_cast<std::int32_t>(i));
      pen += piece.Width;
      if (gap > 0 && j + 1 < pieces) pen += RoundInt((j + 1) * gap) - RoundInt(j * gap);
    }
    if (CaretMapEnabled) {
      CaretLines[i].EndX = pen / L.s;
      // Characters of the line without a slot get zero-width slots at its end.
      std::int32_t next = line.FirstChar;
      if (!CaretSlots.empty() && CaretSlots.back().Line == static_cast<std::int32_t>(i))
        next = CaretSlots.back().Index + 1;
      for (std::int32_t ch = next; ch < line.FirstChar + line.CharCount; ++ch)
        CaretSlots.push_back(TMTextCaretSlot{ch, static_cast<std::int32_t>(i), pen / L.s, pen / L.s});
    }
  }
  if (CaretMapEnabled) CaretSlots.shrink_to_fit();
  if (TFont* f = RC.GetFont()) f->Orientation = 0;

  // The frame of a selected text, on OpenGL views only.
  if (Selected && L.gl) {
    if (TPen* pen = RC.GetPen()) {
      pen->Style = TPenStyle::psDot;
      pen->Width = 1;
      pen->Color = 0x808080;
    }
    if (TBrush* b = RC.GetBrush()) b->Style = TBrushStyle::bsClear;
    const double corners[5][2] = {{0, 0}, {L.W, 0}, {L.W, L.Hb}, {0, L.Hb}, {0, 0}};
    TPointArray frame;
    for (const auto& cr : corners)
      frame.push_back(
          TPoint{RoundInt(L.Ox + cr[0] * L.cs - cr[1] * L.sn), RoundInt(L.Oy + cr[1] * L.cs + cr[0] * L.sn)});
    RC.Polyline(frame);
    if (TPen* pen = RC.GetPen()) pen->Style = TPenStyle::psSolid;
  }
}

void TCADMText::RecordCaretSlots(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece,
                                 const TSHXFont* Shx, double PenX, std::int32_t LineIndex) {
  if (Piece.CharCount <= 0) return;
  auto slot = [&](std::int32_t Index, double X0, double X1) {
    if (CaretSlots.size() == CaretSlots.capacity()) CaretSlots.reserve(CaretSlots.size() * 2 + 32);
    CaretSlots.push_back(TMTextCaretSlot{Index, LineIndex, X0 / L.s, X1 / L.s});
  };
  if (Piece.StackType != 0 || Piece.Text.empty()) {
    slot(Piece.FirstChar, PenX, PenX + Piece.Width);
    return;
  }
  const TSHXFont* shx = Shx;
  auto measure = [&](std::string_view S) -> double {
    if (shx) return SHXTextSize(shx, S, 100, 1.0).first;
    return RC.TextWidth(S);
  };
  const std::vector<std::string> chars = SplitUtf8Chars(Piece.Text);
  const double total = measure(Piece.Text);
  const std::int32_t n = static_cast<std::int32_t>(chars.size());
  std::string prefix;
  double before = PenX;
  for (std::int32_t j = 0; j < Piece.CharCount; ++j) {
    if (j < n) {
      prefix += chars[static_cast<std::size_t>(j)];
      const double after = total > 0 ? PenX + Piece.Width * measure(prefix) / total
                                     : PenX + Piece.Width * (j + 1) / static_cast<double>(n);
      slot(Piece.FirstChar + j, before, after);
      before = after;
    } else {
      slot(Piece.FirstChar + j, PenX + Piece.Width, PenX + Piece.Width);
    }
  }
}

void TCADMText::DrawPiece(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
                          const std::string& Family, double PenX, double Y, std::int32_t LineIndex) {
  const TColor color = Piece.Color == MTextNoColor ? L.EntityColor : Piece.Color;
  const TSHXFont* shx = Shx;
  const double hp = Piece.Height * L.k;
  const std::int32_t clamped = std::max(L.gl ? 8 : 1, RoundInt(hp));
  if (TFont* f = RC.GetFont()) {
    if (f->Name != Family) f->Name = Family;
    f->Style = (Piece.Bold ? fsBold : 0u) | (Piece.Italic ? fsItalic : 0u) | (Piece.Underline ? fsUnderline : 0u) |
               (Piece.Strike ? fsStrikeOut : 0u);
    f->Height = FontPointsToHeight(clamped);
    f->Color = color;
  }
  if (CaretMapEnabled) RecordCaretSlots(RC, L, Piece, shx, PenX, LineIndex);
  if (Piece.StackType != 0) {
    DrawStack(RC, L, Piece, shx, PenX, Y);
    return;
  }
  if (!Piece.Text.empty()) {
    if (std::fabs(Piece.Tracking - 1.0) <= 1e-6) {
      DrawRun(RC, L, Piece, shx, Piece.Text, PenX, Y);
    } else {
      const double q = (!shx && L.gl) ? hp / (0.72 * std::abs(FontPointsToHeight(clamped))) : 1.0;
      std::size_t i = 0;
      while (i < Piece.Text.size()) {
        const auto b = static_cast<std::uint8_t>(Piece.Text[i]);
        const std::size_t len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
        const std::string_view ch = std::string_view(Piece.Text).substr(i, len);
        if (ch != " ") {
          const std::string_view before = std::string_view(Piece.Text).substr(0, i);
          const double w = shx ? SHXTextSize(shx, before, hp, Piece.WidthFactor).first
                               : RC.TextWidth(before) * Piece.WidthFactor * q;
          DrawRun(RC, L, Piece, shx, ch, PenX + Piece.Tracking * w / L.k, Y);
        }
        i += len;
      }
    }
  }
  if (Piece.Overline && Piece.Width > 0) {
    if (TPen* pen = RC.GetPen()) {
      pen->Style = TPenStyle::psSolid;
      pen->Color = color;
      pen->Width = std::max(1, RoundInt(hp / 12));
    }
    const double oy = Y - Piece.Height * 1.15;
    const TPoint a = L.ScreenPoint(PenX, oy);
    const TPoint b = L.ScreenPoint(PenX + Piece.Width, oy);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
  }
}

void TCADMText::DrawRun(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
                        std::string_view S, double X, double Y) {
  double px = 0, py = 0;
  L.ToScreen(X, Y, px, py);
  const double hp = Piece.Height * L.k;
  const TColor color = Piece.Color == MTextNoColor ? L.EntityColor : Piece.Color;
  if (const TSHXFont* shx = Shx) {
    DrawSHXTextStrokes(RC, S, shx, color, false, false, px, py, hp, L.rs, Piece.WidthFactor, Piece.Oblique);
    return;
  }
  TAffineMatrix2D m;
  TextPlacementMatrix(m, px, py, L.rs, Piece.WidthFactor, Piece.Oblique, false, false, RC.TextAscent(), 0, 0);
  if (L.gl) {
    const std::int32_t clamped = std::max(8, RoundInt(hp));
    const double q = hp / (0.72 * std::abs(FontPointsToHeight(clamped)));
    m.A *= q;
    m.B *= q;
    m.C *= q;
    m.D *= q;
    m.E = (m.E - px) * q + px;
    m.F = (m.F - py) * q + py;
  }
  RC.TextOutTransformed(S, m);
}

void TCADMText::DrawStack(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
                          double X, double Y) {
  const TColor color = Piece.Color == MTextNoColor ? L.EntityColor : Piece.Color;
  const double d = Piece.Height;
  const double g = std::max(1, RoundInt(d * 0.1));
  const double v = d * 0.7;
  const double w = d * 0.12;
  const double l = Y - d / 2;
  const double sw = Piece.Width, tw = Piece.StackTopWidth, bw = Piece.StackBottomWidth, dw = Piece.StackGap;
  if (TPen* pen = RC.GetPen()) {
    pen->Color = color;
    pen->Width = std::max(1, RoundInt(d * L.k * 0.06));
    pen->Style = TPenStyle::psSolid;
  }
  const TSHXFont* shx = Shx;
  auto part = [&](std::string_view S, double PX, double Base) {
    if (S.empty()) return;
    const double size = v * L.k;
    const std::int32_t clamped = std::max(L.gl ? 8 : 1, RoundInt(size));
    if (TFont* f = RC.GetFont()) {
      f->Height = FontPointsToHeight(clamped);
      f->Color = color;
    }
    if (shx) {
      double sx = 0, sy = 0;
      L.ToScreen(PX, Base, sx, sy);
      DrawSHXTextStrokes(RC, S, shx, color, false, false, sx, sy, size, L.rs, Piece.WidthFactor, 0.0);
      return;
    }
    const double q = L.gl ? size / (0.72 * std::abs(FontPointsToHeight(clamped))) : 1.0;
    double sx = 0, sy = 0;
    L.ToScreen(PX, Base - RC.TextAscent() * q / L.k, sx, sy);
    TAffineMatrix2D m = MakeRotationTranslation2D(L.rs, sx, sy);
    m.A *= q;
    m.B *= q;
    m.C *= q;
    m.D *= q;
    if (Piece.WidthFactor > 0) {
      m.A *= Piece.WidthFactor;
      m.C *= Piece.WidthFactor;
    }
    RC.TextOutTransformed(S, m);
  };
  auto bar = [&](double X1, double Y1, double X2, double Y2) {
    const TPoint a = L.ScreenPoint(X1, Y1);
    const TPoint b = L.ScreenPoint(X2, Y2);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
  };
  switch (Piece.StackType) {
    case '#':
      part(Piece.StackTop, X, Y - d + v);
      bar(X + tw, Y, X + tw + dw, Y - d);
      part(Piece.StackBottom, X + tw + dw, Y);
      break;
    case '^':
      part(Piece.StackTop, X + g, l - w);
      part(Piece.StackBottom, X + g, l + w + v);
      break;
    default:
      part(Piece.StackTop, X + (sw - tw) / 2, l - w);
      bar(X + g / 2, l, X + sw - g / 2, l);
      part(Piece.StackBottom, X + (sw - bw) / 2, l + w + v);
      break;
  }
}
