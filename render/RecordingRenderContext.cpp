#include "render/RecordingRenderContext.h"

#include <cstdlib>

#include "core/NumberText.h"

TRecordedCall& TRecordingRC::Record(std::string_view Op) {
  TRecordedCall& c = Calls.emplace_back();
  c.Op = std::string(Op);
  c.Pen = Pen;
  c.Brush = Brush;
  c.Font = Font;
  c.Depth = Depth;
  c.FillOpacity = FillOpacity;
  c.Frame = Frame;
  return c;
}

void TRecordingRC::MoveTo(std::int32_t X, std::int32_t Y) {
  Record("MoveTo").Args = {X, Y};
  PenPos = TPoint{X, Y};
}

void TRecordingRC::LineTo(std::int32_t X, std::int32_t Y) {
  Record("LineTo").Args = {X, Y};
  RecordLineTo(*this, X, Y);
}

void TRecordingRC::SetPixel(std::int32_t X, std::int32_t Y, TColor Color) {
  Record("SetPixel").Args = {X, Y, Color};
}

void TRecordingRC::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX,
                       std::int32_t SY, std::int32_t EX, std::int32_t EY) {
  Record("Arc").Args = {X1, Y1, X2, Y2, SX, SY, EX, EY};
}

void TRecordingRC::Polygon(std::span<const TPoint> Points) {
  auto& c = Record("Polygon");
  for (const TPoint& p : Points) {
    c.Args.push_back(p.X);
    c.Args.push_back(p.Y);
  }
}

void TRecordingRC::Polyline(std::span<const TPoint> Points) {
  auto& c = Record("Polyline");
  for (const TPoint& p : Points) {
    c.Args.push_back(p.X);
    c.Args.push_back(p.Y);
  }
  RecordPolyline(*this, Points);
}

void TRecordingRC::FillRect(const TRect& R) { Record("FillRect").Args = {R.Left, R.Top, R.Right, R.Bottom}; }

void TRecordingRC::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  Record("Rectangle").Args = {X1, Y1, X2, Y2};
  RecordRectangle(*this, X1, Y1, X2, Y2);
}

void TRecordingRC::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  Record("Ellipse").Args = {X1, Y1, X2, Y2};
}

void TRecordingRC::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
  auto& c = Record("TextOut");
  c.Args = {X, Y};
  c.Text = std::string(Text);
  RecordTextOut(*this, X, Y, Text);
}

std::int32_t TRecordingRC::TextHeight(std::string_view) {
  return Font.Height == 0 ? 13 : std::abs(Font.Height);
}

std::int32_t TRecordingRC::TextWidth(std::string_view Text) {
  // Count UTF-8 characters, not bytes.
  std::int32_t chars = 0;
  for (unsigned char ch : Text)
    if ((ch & 0xC0) != 0x80) ++chars;
  return static_cast<std::int32_t>(
      velmo::RoundHalfEven(static_cast<double>(chars) * TextHeight(Text) * CharWidthPercent / 100.0));
}

void TRecordingRC::DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) {
  if (!Graphic) return;
  Record("DrawGraphic").Args = {Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, Alpha};
}

void TRecordingRC::DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                                   std::uint8_t Alpha) {
  if (!Image) return;
  Record("DrawRasterImage").Args = {Dest.Left,  Dest.Top,   Dest.Right,    Dest.Bottom, Source.Left,
                                    Source.Top, Source.Right, Source.Bottom, Alpha};
}

void TRecordingRC::Flush() { Record("Flush"); }

int TRecordingRC::CountOf(std::string_view Op) const {
  int n = 0;
  for (const auto& c : Calls)
    if (c.Op == Op) ++n;
  return n;
}

std::vector<TRecordedCall> TRecordingRC::CallsOf(std::string_view Op) const {
  std::vector<TRecordedCall> out;
  for (const auto& c : Calls)
    if (c.Op == Op) out.push_back(c);
  return out;
}

namespace {
std::string Hex6(TColor c) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(6, '0');
  const auto v = static_cast<std::uint32_t>(c);
  for (int i = 0; i < 6; ++i) s[5 - i] = digits[(v >> (4 * i)) & 0xF];
  return s;
}
}  // namespace

std::string TRecordingRC::Dump() const {
  std::string out;
  for (const auto& c : Calls) {
    out += c.Op;
    for (auto a : c.Args) {
      out += ' ';
      out += velmo::IntToStr(a);
    }
    if (!c.Text.empty()) out += " \"" + c.Text + "\"";
    out += " pen=" + Hex6(c.Pen.Color) + "/" + velmo::IntToStr(c.Pen.Width) + "/" +
           velmo::IntToStr(static_cast<int>(c.Pen.Style));
    out += '\n';
  }
  return out;
}
