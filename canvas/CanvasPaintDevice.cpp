#include "canvas/CanvasPaintDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/NumberText.h"

void TCanvasPaintDevice::PrepareBackBuffer(int /*Width*/, int /*Height*/, TColor /*Color*/) {}

void TCanvasPaintDevice::BeginEntityFrame(int /*ArcSegments*/) { FrameRC().Depth = 0.0f; }

void TCanvasPaintDevice::EndEntityFrame() { FrameRC().Flush(); }

namespace {

// The pen, brush, font and fill opacity of a context, put back on scope exit.
class TSavedStyle {
 public:
  explicit TSavedStyle(TCADRenderContext& RC) : RC_(RC), Opacity_(RC.FillOpacity) {
    if (TPen* p = RC.GetPen()) Pen_ = *p;
    Brush_ = *RC.GetBrush();
    Font_ = *RC.GetFont();
  }
  ~TSavedStyle() {
    if (TPen* p = RC_.GetPen()) *p = Pen_;
    *RC_.GetBrush() = Brush_;
    *RC_.GetFont() = Font_;
    RC_.FillOpacity = Opacity_;
  }
  TSavedStyle(const TSavedStyle&) = delete;
  TSavedStyle& operator=(const TSavedStyle&) = delete;

 private:
  TCADRenderContext& RC_;
  TPen Pen_;
  TBrush Brush_;
  TFont Font_;
  std::uint8_t Opacity_;
};

}  // namespace

void TRCPaintDevice::ClearFrame(TColor Color, int Width, int Height) {
  TSavedStyle saved(Frame_);
  TBrush* brush = Frame_.GetBrush();
  brush->Color = Color;
  brush->Style = TBrushStyle::bsSolid;
  Frame_.FillRect(TRect{0, 0, Width, Height});
}

void TRCPaintDevice::SetStrokePen(TOverlayColor Color, float Width, std::uint16_t Stipple, bool Xor) {
  TPen* pen = Frame_.GetPen();
  if (!pen) return;
  pen->Color = velmo::OverlayToTColor(Color);
  pen->Width = std::max<std::int32_t>(1, static_cast<std::int32_t>(velmo::RoundHalfEven(Width)));
  pen->Style = Stipple == velmo::StippleNone ? TPenStyle::psSolid
               : Stipple == velmo::StippleDot ? TPenStyle::psDot
                                              : TPenStyle::psDash;
  pen->Mode = Xor ? TPenMode::pmXor : TPenMode::pmCopy;
  Frame_.FillOpacity = Color.A;
}

void TRCPaintDevice::FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) {
  if (Points.size() < 3) return;
  TSavedStyle saved(Frame_);
  TBrush* brush = Frame_.GetBrush();
  brush->Color = velmo::OverlayToTColor(Color);
  brush->Style = TBrushStyle::bsSolid;
  if (TPen* pen = Frame_.GetPen()) {
    pen->Style = TPenStyle::psClear;
    pen->Color = brush->Color;
  }
  Frame_.FillOpacity = Color.A;
  Frame_.Polygon(Points);
}

void TRCPaintDevice::StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                                    std::uint16_t Stipple, bool Xor) {
  if (Points.size() < 2) return;
  TSavedStyle saved(Frame_);
  SetStrokePen(Color, Width, Stipple, Xor);
  if (Closed) {
    std::vector<TPoint> loop(Points.begin(), Points.end());
    loop.push_back(Points.front());
    Frame_.Polyline(loop);
  } else {
    Frame_.Polyline(Points);
  }
}

void TRCPaintDevice::StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width,
                                    std::uint16_t Stipple, bool Xor) {
  if (Ends.size() < 2) return;
  TSavedStyle saved(Frame_);
  SetStrokePen(Color, Width, Stipple, Xor);
  for (std::size_t i = 0; i + 1 < Ends.size(); i += 2) {
    Frame_.MoveTo(Ends[i].X, Ends[i].Y);
    Frame_.LineTo(Ends[i + 1].X, Ends[i + 1].Y);
  }
}

void TRCPaintDevice::DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) {
  if (Points.empty()) return;
  TSavedStyle saved(Frame_);
  const TColor c = velmo::OverlayToTColor(Color);
  if (Size <= 1.0f) {
    for (const TPoint& p : Points) Frame_.SetPixel(p.X, p.Y, c);
    return;
  }
  TBrush* brush = Frame_.GetBrush();
  brush->Color = c;
  brush->Style = TBrushStyle::bsSolid;
  if (TPen* pen = Frame_.GetPen()) {
    pen->Style = TPenStyle::psClear;
    pen->Color = c;
  }
  Frame_.FillOpacity = Color.A;
  // A dot of Size pixels centred on the point: the half size below, the
  // rest above (rectangles exclude their right and bottom edges).
  const auto lo = static_cast<std::int32_t>(std::floor(Size / 2.0f));
  const auto hi = static_cast<std::int32_t>(std::ceil(Size)) - lo;
  for (const TPoint& p : Points) Frame_.Ellipse(p.X - lo, p.Y - lo, p.X + hi, p.Y + hi);
}

void TRCPaintDevice::MeasureOverlayText(std::string_view Text, const TFont& Font, int& Width, int& Height) {
  TSavedStyle saved(Frame_);
  *Frame_.GetFont() = Font;
  Width = Frame_.TextWidth(Text);
  Height = Frame_.TextHeight(Text);
}

void TRCPaintDevice::DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) {
  TSavedStyle saved(Frame_);
  *Frame_.GetFont() = Font;
  Frame_.GetBrush()->Style = TBrushStyle::bsClear;
  Frame_.TextOut(X, Y, Text);
}

void TRCPaintDevice::DrawImage(const TRawImage& Image, const TRect& Dest, std::uint8_t Alpha) {
  Frame_.DrawGraphic(Dest, &Image, Alpha);
}
