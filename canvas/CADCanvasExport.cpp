// TCADCanvas, pictures of the drawing: the view written to a raster file,
// the drawing (or a window of it) rendered into an off-screen picture of any
// size without the interactive decorations, and a plain SVG document of the
// basic two-dimensional entities.
//
// Files are written whole or not at all: the bytes go to a temporary file
// beside the target that is renamed over it (WriteFileReplacing), so a
// failed export never leaves a partial file or spoils an existing one.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasBackBuffer.h"
#include "canvas/CanvasImageExport.h"
#include "core/NumberText.h"
#include "core/PrivateFile.h"
#include "core/ProcessSettings.h"
#include "core/ScopeExit.h"
#include "core/TextUtils.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace velmo {

std::function<std::unique_ptr<IRasterSurface>(int Width, int Height, TColor Background)> RasterSurfaceHook;
std::function<bool(const TRawImage& Image, std::string_view Format, int Quality, std::string& Bytes)> ImageEncodeHook;

std::string ImageFormatForFileName(std::string_view FileName) {
  const std::string_view name = FileNamePart(FileName);
  const std::size_t dot = name.rfind('.');
  const std::string ext = dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot));
  if (ext == ".png") return "PNG";
  if (ext == ".bmp") return "BMP";
  if (ext == ".tif" || ext == ".tiff") return "TIFF";
  return "JPEG";
}

}  // namespace velmo

namespace {

// The largest side of a rendered picture (pixels): a bigger request is a
// mistake, not a picture.
constexpr int kMaxImageSide = 32768;
constexpr int kJpegQuality = 90;

std::string Fixed2(double V) { return velmo::FormatFixed(V, 2); }

std::string HexColour(TColor C) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned v = (C >> shift) & 0xFF;
    s += digits[v >> 4];
    s += digits[v & 0xF];
  }
  return s;
}

}  // namespace

// ===========================================================================
// Raster pictures
// ===========================================================================

TRawImage TCADCanvas::RenderToBitmap(int Width, int Height, bool UseWindow, const TPoint3D (&Window)[2],
                                     TColor Background, TPoint3D (&UsedWindow)[2]) {
  if (Width <= 0 || Height <= 0 || Width > kMaxImageSide || Height > kMaxImageSide)
    throw velmo::EImageExport(velmo::Format("Image size %d x %d is out of range (1 to %d pixels a side).",
                                            {Width, Height, kMaxImageSide}));
  if (!velmo::RasterSurfaceHook) throw velmo::EImageExport("No image renderer is available.");
  std::unique_ptr<velmo::IRasterSurface> surface = velmo::RasterSurfaceHook(Width, Height, Background);
  if (!surface) throw velmo::EImageExport("The image could not be created.");

  // The view is borrowed for the picture and put back on every way out.
  velmo::TRestoreValue keepView(FView);
  velmo::TRestoreValue keepRulers(RulerVisible, false);
  velmo::TRestoreValue keep3D(F3DMode, false);
  velmo::TRestoreValue keepPainting(Painting, false);
  velmo::TRestoreValue keepRetained(RetainedPassActive, false);
  velmo::TRestoreValue keepBackground(BackgroundColor, Background);
  velmo::TScopeExit endOverride([this] { RenderWindowOverride = false; });

  if (UseWindow) {
    FView.MinX = std::min(Window[0].X, Window[1].X);
    FView.MaxX = std::max(Window[0].X, Window[1].X);
    FView.MinY = std::min(Window[0].Y, Window[1].Y);
    FView.MaxY = std::max(Window[0].Y, Window[1].Y);
  }
  FitViewWindow(FView, Width, Height);
  UsedWindow[0] = TPoint3D{FView.MinX, FView.MinY, 0.0};
  UsedWindow[1] = TPoint3D{FView.MaxX, FView.MaxY, 0.0};
  RenderWindow = TBoundingBox{FView.MinX, FView.MinY, -1e300, FView.MaxX, FView.MaxY, 1e300};
  RenderWindowOverride = true;

  TCADRenderContext& rc = surface->RC();
  rc.ClipRect = TRect{0, 0, Width, Height};
  DrawEntities(rc);
  rc.Flush();
  return surface->Image();
}

void TCADCanvas::WriteImageFile(const TRawImage& Image, const std::string& FileName) {
  if (!velmo::ImageEncodeHook) throw velmo::EImageExport("No image writer is available.");
  const std::string format = velmo::ImageFormatForFileName(FileName);
  std::string bytes;
  if (!velmo::ImageEncodeHook(Image, format, kJpegQuality, bytes) || bytes.empty())
    throw velmo::EImageExport(format + " images cannot be written here: " + FileName);
  try {
    velmo::WriteFileReplacing(FileName, bytes);
  } catch (const std::exception& e) {
    throw velmo::EImageExport(e.what());
  }
}

void TCADCanvas::SaveViewImage(const std::string& FileName) {
  // The view's last composed frame; without a window that shows it, the
  // view rendered at the control's size.
  TRawImage frame;
  if (!velmo::CanvasBackBufferHook || !velmo::CanvasBackBufferHook(*this, frame) || frame.Width <= 0 ||
      frame.Height <= 0) {
    const TPoint3D none[2] = {};
    TPoint3D used[2];
    frame = RenderToBitmap(ClientWidth(), ClientHeight(), false, none, BackgroundColor, used);
  }
  WriteImageFile(frame, FileName);
}

// ===========================================================================
// SVG
// ===========================================================================

TColor TCADCanvas::SvgColour(const TDrawObject& E) const {
  velmo::TFrameParams frame;
  frame.LightBackground = velmo::IsLightBackground(BackgroundColor);
  std::int32_t c = E.GetEffectiveColor(frame);
  const TColor background = BackgroundColor & 0xFFFFFF;
  // ByBlock outside a block, and any colour equal to the background, take
  // the foreground colour of the background: never invisible.
  if (c == ColorByBlock || (c & 0xFFFFFF) == background) c = frame.LightBackground ? 0x000000 : 0xFFFFFF;
  return static_cast<TColor>(c) & 0xFFFFFF;
}

std::string TCADCanvas::BuildSVG() {
  TBoundingBox box;
  double minX = 0, minY = 0, maxX = 100, maxY = 100;
  if (GetDrawingExtents(box)) {
    minX = box.MinX;
    minY = box.MinY;
    maxX = box.MaxX;
    maxY = box.MaxY;
  }
  const double w = maxX - minX + 20, h = maxY - minY + 20;
  const auto fy = [&](double Y) { return minY + maxY - Y; };
  const auto stroke = [this](const TDrawObject& E) {
    int lw = E.GetEffectiveLineweight();
    if (lw < 0) lw = velmo::ProcessSettings().DefaultLineweight;
    return std::max(1, (lw + 24) / 25);
  };
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Fixed2(minX - 10) + " " + Fixed2(minY - 10) + " " +
         Fixed2(w) + " " + Fixed2(h) + "\" width=\"" + velmo::FormatFixed(w, 0) + "\" height=\"" +
         velmo::FormatFixed(h, 0) + "\">\n";
  out += "  <rect width=\"100%\" height=\"100%\" fill=\"" + HexColour(BackgroundColor & 0xFFFFFF) + "\" />\n";

  for (TDrawObject* e : GetPoints()) {
    if (dynamic_cast<TCADPoint*>(e) == nullptr || e->PointCount() < 1) continue;
    const TPoint3D p = e->GetPoint(0);
    out += "  <circle cx=\"" + Fixed2(p.X) + "\" cy=\"" + Fixed2(fy(p.Y)) + "\" r=\"2\" fill=\"" +
           HexColour(SvgColour(*e)) + "\" />\n";
  }
  for (TDrawObject* e : GetLines()) {
    if (dynamic_cast<TCADLine*>(e) == nullptr || e->PointCount() < 2) continue;
    const TPoint3D a = e->GetPoint(0), b = e->GetPoint(1);
    out += "  <line x1=\"" + Fixed2(a.X) + "\" y1=\"" + Fixed2(fy(a.Y)) + "\" x2=\"" + Fixed2(b.X) + "\" y2=\"" +
           Fixed2(fy(b.Y)) + "\" stroke=\"" + HexColour(SvgColour(*e)) + "\" stroke-width=\"" +
           velmo::IntToStr(stroke(*e)) + "\" />\n";
  }
  for (TDrawObject* e : GetCircles()) {
    auto* c = dynamic_cast<TCADCircle*>(e);
    if (c == nullptr || c->PointCount() < 1) continue;
    const TPoint3D p = c->GetCenter();
    out += "  <circle cx=\"" + Fixed2(p.X) + "\" cy=\"" + Fixed2(fy(p.Y)) + "\" r=\"" + Fixed2(c->Radius) +
           "\" stroke=\"" + HexColour(SvgColour(*e)) + "\" stroke-width=\"" + velmo::IntToStr(stroke(*e)) +
           "\" fill=\"none\" />\n";
  }
  for (TDrawObject* e : GetArcs()) {
    auto* a = dynamic_cast<TCADArc*>(e);
    if (a == nullptr || a->PointCount() < 3) continue;
    // The arc runs from vertex 0 through vertex 1 to vertex 2, either way
    // round; its sweep decides the large-arc flag, its turn the sweep flag
    // (counter-clockwise in the drawing is counter-clockwise on the page,
    // which SVG's y-down frame calls the negative direction: flag 0).
    const TPoint3D s = a->GetPoint(0), m = a->GetPoint(1), t = a->GetPoint(2);
    const double turn = (m.X - s.X) * (t.Y - m.Y) - (m.Y - s.Y) * (t.X - m.X);
    const TPoint3D c = a->GetCenter();
    const double r = a->GetRadius();
    const double a0 = std::atan2(s.Y - c.Y, s.X - c.X), a1 = std::atan2(t.Y - c.Y, t.X - c.X);
    const bool ccw = turn >= 0.0;
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
    while (sweep > 2.0 * std::numbers::pi) sweep -= 2.0 * std::numbers::pi;
    out += "  <path d=\"M " + Fixed2(s.X) + " " + Fixed2(fy(s.Y)) + " A " + Fixed2(r) + " " + Fixed2(r) + " 0 " +
           (sweep > std::numbers::pi ? "1" : "0") + " " + (ccw ? "0" : "1") + " " + Fixed2(t.X) + " " +
           Fixed2(fy(t.Y)) + "\" stroke=\"" + HexColour(SvgColour(*e)) + "\" stroke-width=\"" +
           velmo::IntToStr(stroke(*e)) + "\" fill=\"none\" />\n";
  }
  for (TDrawObject* e : GetPolylines()) {
    auto* p = dynamic_cast<TCADPolyline*>(e);
    if (p == nullptr || p->PointCount() == 0) continue;
    std::string d = "M " + Fixed2(p->GetPoint(0).X) + " " + Fixed2(fy(p->GetPoint(0).Y));
    for (int i = 1; i < p->PointCount(); ++i)
      d += " L " + Fixed2(p->GetPoint(i).X) + " " + Fixed2(fy(p->GetPoint(i).Y));
    if (p->Closed) d += " Z";
    out += "  <path d=\"" + d + "\" stroke=\"" + HexColour(SvgColour(*e)) + "\" stroke-width=\"" +
           velmo::IntToStr(stroke(*e)) + "\" fill=\"none\" />\n";
  }
  // Texts join here with the text entity kind.
  out += "</svg>\n";
  return out;
}

void TCADCanvas::ExportSVG(const std::string& FileName) {
  try {
    velmo::WriteFileReplacing(FileName, BuildSVG());
  } catch (const std::exception& e) {
    throw velmo::EImageExport(std::string("Error writing SVG file: ") + e.what());
  }
}
