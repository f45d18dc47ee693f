// Render contexts without a display: the recording context logs every call
// with the pen, brush, font, depth and frame parameters in force, so tests can
// assert on what an entity draws; the null context draws nothing (benchmarks
// of the paint path).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/CADRenderContext.h"

// One call made on a recording context.
struct TRecordedCall {
  std::string Op;                  // "MoveTo", "LineTo", "SetPixel", "Arc", "Polygon", "Polyline",
                                   // "FillRect", "Rectangle", "Ellipse", "TextOut", "DrawGraphic",
                                   // "DrawRasterImage", "Flush"
  std::vector<std::int32_t> Args;  // integer arguments in order; point lists flattened X, Y
  std::string Text;                // the text of TextOut
  TPen Pen;
  TBrush Brush;
  TFont Font;
  float Depth = 0.0f;
  std::uint8_t FillOpacity = 255;
  velmo::TFrameParams Frame;  // the frame the call was drawn in
};

class TRecordingRC : public TCADRenderContext {
 public:
  std::vector<TRecordedCall> Calls;
  // Simulates a context without a pen (GetPen answers nullptr).
  bool HasPen = true;
  bool OpenGL = false;
  bool Suspended = false;
  // Text metrics: TextHeight is |Font.Height| (13 when 0); every character is
  // CharWidthPercent of that height wide.
  std::int32_t CharWidthPercent = 60;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  TPen* GetPen() override { return HasPen ? &Pen : nullptr; }
  TBrush* GetBrush() override { return &Brush; }
  TFont* GetFont() override { return &Font; }
  void MoveTo(std::int32_t X, std::int32_t Y) override;
  void LineTo(std::int32_t X, std::int32_t Y) override;
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color) override;
  void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX, std::int32_t SY,
           std::int32_t EX, std::int32_t EY) override;
  void Polygon(std::span<const TPoint> Points) override;
  void Polyline(std::span<const TPoint> Points) override;
  void FillRect(const TRect& R) override;
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override;
  std::int32_t TextWidth(std::string_view Text) override;
  std::int32_t TextHeight(std::string_view Text) override;
  void DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha) override;
  void DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                       std::uint8_t Alpha) override;
  void Flush() override;
  bool IsOpenGL() override { return OpenGL; }
  bool IsSuspended() override { return Suspended; }

  void Clear() { Calls.clear(); }
  int CountOf(std::string_view Op) const;
  std::vector<TRecordedCall> CallsOf(std::string_view Op) const;
  // One line per call: the operation, its arguments, the text in quotes, then
  // the pen as colour/width/style (six hex digits BBGGRR).
  std::string Dump() const;

 private:
  TRecordedCall& Record(std::string_view Op);
};

// Draws nothing; every operation returns at once (text is 0 x 0).
class TNullRC : public TCADRenderContext {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPen* GetPen() override { return &Pen; }
  TBrush* GetBrush() override { return &Brush; }
  TFont* GetFont() override { return &Font; }
  void MoveTo(std::int32_t X, std::int32_t Y) override { PenPos = TPoint{X, Y}; }
  void LineTo(std::int32_t X, std::int32_t Y) override { RecordLineTo(*this, X, Y); }
  void SetPixel(std::int32_t, std::int32_t, TColor) override {}
  void Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
           std::int32_t) override {}
  void Polygon(std::span<const TPoint>) override {}
  void Polyline(std::span<const TPoint> Points) override { RecordPolyline(*this, Points); }
  void FillRect(const TRect&) override {}
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
    RecordRectangle(*this, X1, Y1, X2, Y2);
  }
  void Ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
  std::int32_t TextWidth(std::string_view) override { return 0; }
  std::int32_t TextHeight(std::string_view) override { return 0; }
};
