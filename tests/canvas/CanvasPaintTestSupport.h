// Helpers of the paint tests: a paint device over recording contexts that
// also logs its frame steps and overlay primitives, and entities that log
// their draws into the same log (so the order of everything in a frame can
// be read off one list).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "entities/DrawObject.h"
#include "render/RecordingRenderContext.h"

namespace velmo::test {

// One overlay primitive as the device received it.
struct TPrimitive {
  std::string Op;  // "Fill", "Polyline", "Loop", "Segments", "Dots", "Text", "Image"
  std::vector<TPoint> Points;
  TOverlayColor Color;
  float Width = 0.0f;
  std::uint16_t Stipple = 0;
  bool Xor = false;
  std::string Text;
};

class TLoggingDevice : public TRCPaintDevice {
 public:
  TLoggingDevice(TRecordingRC& Frame, TRecordingRC* Back, std::vector<std::string>& Log)
      : TRCPaintDevice(Frame, Back), Log_(Log) {}
  bool Available = true;
  std::vector<TPrimitive> Primitives;
  int LastArcSegments = 0;

  bool MakeCurrent() override {
    Log_.push_back("MakeCurrent");
    return Available;
  }
  void PrepareBackBuffer(int Width, int Height, TColor Color) override {
    Log_.push_back("PrepareBackBuffer");
    TRCPaintDevice::PrepareBackBuffer(Width, Height, Color);
  }
  TCADRenderContext* BeginBackBufferPass() override {
    Log_.push_back("BeginBackBufferPass");
    return TRCPaintDevice::BeginBackBufferPass();
  }
  void ClearFrame(TColor Color, int Width, int Height) override {
    Log_.push_back("ClearFrame");
    TRCPaintDevice::ClearFrame(Color, Width, Height);
  }
  void PresentBackBuffer() override { Log_.push_back("PresentBackBuffer"); }
  void BeginEntityFrame(int ArcSegments) override {
    Log_.push_back("BeginEntityFrame");
    LastArcSegments = ArcSegments;
    TRCPaintDevice::BeginEntityFrame(ArcSegments);
  }
  void EndEntityFrame() override {
    Log_.push_back("EndEntityFrame");
    TRCPaintDevice::EndEntityFrame();
  }
  void DisableDepthTest() override { Log_.push_back("DisableDepthTest"); }
  void FillPolygon(std::span<const TPoint> Points, TOverlayColor Color) override {
    Add("Fill", Points, Color, 0.0f, 0, false, "");
    TRCPaintDevice::FillPolygon(Points, Color);
  }
  void StrokePolyline(std::span<const TPoint> Points, bool Closed, TOverlayColor Color, float Width,
                      std::uint16_t Stipple, bool Xor = false) override {
    Add(Closed ? "Loop" : "Polyline", Points, Color, Width, Stipple, Xor, "");
    TRCPaintDevice::StrokePolyline(Points, Closed, Color, Width, Stipple, Xor);
  }
  void StrokeSegments(std::span<const TPoint> Ends, TOverlayColor Color, float Width, std::uint16_t Stipple,
                      bool Xor = false) override {
    Add("Segments", Ends, Color, Width, Stipple, Xor, "");
    TRCPaintDevice::StrokeSegments(Ends, Color, Width, Stipple, Xor);
  }
  void DrawDots(std::span<const TPoint> Points, float Size, TOverlayColor Color) override {
    Add("Dots", Points, Color, Size, 0, false, "");
    TRCPaintDevice::DrawDots(Points, Size, Color);
  }
  void DrawOverlayText(int X, int Y, std::string_view Text, const TFont& Font) override {
    const TPoint at[1] = {{X, Y}};
    Add("Text", at, TColorToOverlay(Font.Color), 0.0f, 0, false, std::string(Text));
    TRCPaintDevice::DrawOverlayText(X, Y, Text, Font);
  }

  // The primitives of one kind.
  std::vector<TPrimitive> Of(std::string_view Op) const {
    std::vector<TPrimitive> r;
    for (const auto& p : Primitives)
      if (p.Op == Op) r.push_back(p);
    return r;
  }

 private:
  void Add(std::string Op, std::span<const TPoint> Points, TOverlayColor Color, float Width, std::uint16_t Stipple,
           bool Xor, std::string Text) {
    Log_.push_back(Op);
    Primitives.push_back({Op, {Points.begin(), Points.end()}, Color, Width, Stipple, Xor, std::move(Text)});
  }
  std::vector<std::string>& Log_;
};

// An entity that logs "<Name>" when drawn (with the pen colour it was given
// in PenColors and its own Color field as it stood during the draw in
// OwnColors) and draws its two vertices as a line; it can be told to fail.
class TLogEntity : public TDrawObject {
 public:
  TLogEntity(std::vector<std::string>* ALog, std::string AName, const TPoint3D& A, const TPoint3D& B)
      : TDrawObject(nullptr), Log(ALog), EntityName(std::move(AName)) {
    AddPoint(A);
    AddPoint(B);
  }
  std::vector<std::string>* Log;
  std::string EntityName;
  bool Fail = false;
  std::vector<TColor> PenColors;  // pen colour at each draw
  std::vector<TColor> OwnColors;  // Color at each draw

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override {
    if (Log) Log->push_back(EntityName);
    if (Fail) throw std::runtime_error("boom");
    if (const TPen* pen = RC.GetPen()) PenColors.push_back(pen->Color);
    OwnColors.push_back(Color);
    const TPoint a = WorldToScreen(Points[0], View), b = WorldToScreen(Points[1], View);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
  }
  std::unique_ptr<TDrawObject> Clone() override {
    auto c = std::make_unique<TLogEntity>(Log, EntityName + "'", Points[0], Points[1]);
    CopyAttributes(*c);
    return c;
  }
  void GetTypeName(std::string& S) const override { S = "LogEntity"; }
};

}  // namespace velmo::test
