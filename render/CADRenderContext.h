// The two-dimensional drawing interface through which every entity paints.
//
// An entity's Draw receives a render context and the view record; it projects
// its geometry to integer screen pixels itself and then sets the context's pen,
// brush and font and calls its drawing operations. Implementations: the
// QPainter and OpenGL contexts (render/qt), the PDF replay context, and the
// recording context that tests use. Pen, brush and font are plain values here;
// each implementation maps them onto its own drawing library.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

// A colour as the platform gives it: $00BBGGRR, red in the lowest byte.
using TColor = std::int32_t;

// Pen styles, numbered as the platform numbers them (0 solid, 2 dotted).
enum class TPenStyle : std::int32_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psInsideFrame = 5,
  psPattern = 6,
  psClear = 7
};

// How a pen combines with what is already drawn.
enum class TPenMode : std::int32_t { pmCopy = 0, pmXor = 1, pmNot = 2 };

// Brush styles, numbered as the platform numbers them (0 solid, 1 clear).
enum class TBrushStyle : std::int32_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,
  bsBDiagonal = 5,
  bsCross = 6,
  bsDiagCross = 7
};

// Font style bits.
enum TFontStyle : std::uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TPen {
  TColor Color = 0;
  std::int32_t Width = 1;  // pixels
  TPenStyle Style = TPenStyle::psSolid;
  TPenMode Mode = TPenMode::pmCopy;
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = TBrushStyle::bsSolid;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
  std::string Name = "default";
  // Negative: character height in pixels; positive: cell height in pixels.
  std::int32_t Height = 0;
  // Size in points; 0 when Height decides.
  std::int32_t Size = 0;
  std::uint32_t Style = 0;  // TFontStyle bits
  TColor Color = 0;
  // Rotation in tenths of a degree, counter-clockwise on screen, about the
  // top-left corner of the text.
  std::int32_t Orientation = 0;
  friend bool operator==(const TFont&, const TFont&) = default;
};

// A screen rectangle; Right and Bottom are exclusive.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A screen point with a depth in 0..1 along the view direction (0 in plan).
struct TProjectedPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  float Z = 0.0f;
};

// Maps (x, y) to (A*x + B*y + E, C*x + D*y + F) in screen pixels (y down).
struct TAffineMatrix2D {
  double A = 1.0;
  double B = 0.0;
  double C = 0.0;
  double D = 1.0;
  double E = 0.0;
  double F = 0.0;
};

// Pixel data handed to a context: rows of Stride bytes, top row first.
enum class TRawImageFormat : std::int32_t {
  rifRGBA8,  // bytes R, G, B, A
  rifRGB8,   // bytes R, G, B
  rifGray8
};
struct TRawImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Stride = 0;
  TRawImageFormat Format = TRawImageFormat::rifRGBA8;
  std::vector<std::uint8_t> Bytes;
};

// The drawing surface behind a context, where there is one (a platform
// canvas of the user interface); opaque below the user interface.
class TCanvas;

// Receiver of the line work and text boxes that a context draws while it is
// attached (screen pixels).
class TPickRecorder {
 public:
  virtual ~TPickRecorder() = default;
  virtual void AddSegment(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) = 0;
  // Orientation in tenths of a degree, counter-clockwise about (X, Y).
  virtual void AddTextBox(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                          std::int32_t Orientation) = 0;
};

namespace velmo {

// What one frame is painted with beyond pen, brush and font: the colour rules
// of the frame and what it is painted for. Whoever paints a frame (the
// canvas's entity pass, plotting, export) sets it on the context; an entity
// reads it from the context it is painted with when it resolves its colours
// (TDrawObject::GetEffectiveColor). The frame's rules never write an entity:
// painting the same drawing on a light and a dark view leaves it as it was.
struct TFrameParams {
  // The background is light: a resolved colour of white (0xFFFFFF) draws
  // black.
  bool LightBackground = false;
  // Percentage by which colours blend towards the background (0 none, 100
  // and above the background itself).
  std::int32_t FadePercent = 0;
  // The frame goes to plot or PDF output: no pick recording, no field
  // backgrounds.
  bool Plotting = false;
  friend bool operator==(const TFrameParams&, const TFrameParams&) = default;
};

}  // namespace velmo

class TCADRenderContext {
 public:
  virtual ~TCADRenderContext() = default;

  // Depth given to the next primitives (OpenGL z), 0..1.
  float Depth = 0.0f;
  // The attached pick recorder, or nullptr; not owned.
  TPickRecorder* PickRecorder = nullptr;
  // Where the pick recordings of the entities drawn through this context
  // report how far a recorded point lay outside its entity's bounds (the
  // largest distance is kept); nullptr: not reported. Not owned; the painter
  // that sets it clears it before the target goes away.
  double* PickOvershoot = nullptr;
  // The colour rules and the purpose of the frame being drawn.
  velmo::TFrameParams Frame;
  // Pen position used for pick recording of LineTo.
  TPoint PenPos{};
  // Pixels per drawing unit of the view being drawn; 0 when not set.
  double PixelScale = 0.0;
  // Lineweights are drawn with their width; false gives every pen 1 pixel.
  bool ShowLineweights = false;
  // Pixels per millimetre of lineweight; 0 selects the fixed screen rate.
  double LineweightScale = 0.0;
  // Opacity used for fills on OpenGL contexts (255 opaque).
  std::uint8_t FillOpacity = 255;
  // The screen area that line work can show in (the client area of the view
  // being drawn). Dashed lines, polylines and arcs walk their dashes only
  // where they cross it (grown by a few pixels), so a line billions of
  // pixels long costs no more than one across the view. Empty (Right <= Left
  // or Bottom <= Top): no bound, every dash is walked.
  TRect ClipRect{};

  // Pen, brush and font in force; the caller sets their fields. GetPen may
  // answer nullptr (a context without a pen draws no point markers).
  virtual TPen* GetPen() = 0;
  virtual TBrush* GetBrush() = 0;
  virtual TFont* GetFont() = 0;

  virtual void MoveTo(std::int32_t X, std::int32_t Y) = 0;
  // A stroke from the pen position; the pen ends at (X, Y).
  virtual void LineTo(std::int32_t X, std::int32_t Y) = 0;
  virtual void SetPixel(std::int32_t X, std::int32_t Y, TColor Color) = 0;
  // A stroke between two points given to a fraction of a pixel (vector
  // text); the pen ends at the rounded end point. The base rounds both ends
  // and draws MoveTo and LineTo; a context that can draw between pixels
  // keeps the fractions.
  virtual void LineSegmentF(double X1, double Y1, double X2, double Y2);
  // The elliptical arc inscribed in (X1, Y1)-(X2, Y2), counter-clockwise on
  // screen from the ray through (SX, SY) to the ray through (EX, EY).
  virtual void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX,
                   std::int32_t SY, std::int32_t EX, std::int32_t EY) = 0;
  // Filled with the brush and outlined with the pen.
  virtual void Polygon(std::span<const TPoint> Points) = 0;
  virtual void Polyline(std::span<const TPoint> Points) = 0;
  // Polygon and polyline with a depth per vertex; only the first Count points
  // are used. The base drops the depths and calls Polygon / Polyline.
  virtual void PolygonZ(std::span<const TProjectedPoint> Points, std::int32_t Count);
  virtual void PolylineZ(std::span<const TProjectedPoint> Points, std::int32_t Count);
  // Filled with the brush, no outline.
  virtual void FillRect(const TRect& R) = 0;
  // Filled (unless the brush is clear) and outlined.
  virtual void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) = 0;
  virtual void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) = 0;
  // (X, Y) is the top-left of the text box; the font orientation rotates the
  // text about that point.
  virtual void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) = 0;
  virtual std::int32_t TextWidth(std::string_view Text) = 0;
  virtual std::int32_t TextHeight(std::string_view Text) = 0;
  // Text placed by an affine record. The base applies only its translation
  // and angle (through the font orientation); OpenGL applies the whole record.
  virtual void TextOutTransformed(std::string_view Text, const TAffineMatrix2D& M);
  // The font's ascent in pixels.
  virtual std::int32_t TextAscent();
  virtual void DrawGraphic(const TRect& Dest, const TRawImage* Graphic, std::uint8_t Alpha);
  virtual void DrawRasterImage(const TRect& Dest, const TRawImage* Image, const TRect& Source,
                               std::uint8_t Alpha);
  // Finishes batched drawing now.
  virtual void Flush() {}
  virtual bool IsOpenGL() { return false; }
  // True while the context drops line work (an OpenGL context between frames).
  virtual bool IsSuspended() { return false; }
  virtual TCanvas* GetCanvas() { return nullptr; }
};

// Ascent of the font of a platform canvas; set by the user interface, unset
// (0) below it.
extern std::function<std::int32_t(TCanvas*)> CanvasTextAscentHook;
std::int32_t CanvasTextAscent(TCanvas* C);

// Report to the attached recorder (if any) what a context draws.
void RecordLineTo(TCADRenderContext& RC, std::int32_t X, std::int32_t Y);
void RecordPolyline(TCADRenderContext& RC, std::span<const TPoint> Points);
void RecordRectangle(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                     std::int32_t Y2);
void RecordTextOut(TCADRenderContext& RC, std::int32_t X, std::int32_t Y, std::string_view Text);

// Set by whoever renders the drawing into a PDF on this thread, for the
// length of that rendering (the PDF renderer, when it exists); fields go
// without their grey box there.
inline thread_local bool RenderingToPDF = false;

// The grey box behind a text field; nothing while FIELDDISPLAY is off (the
// process settings' FieldDisplayEnabled), when the frame is plotted or while
// the thread renders into a PDF.
void DrawFieldBackground(TCADRenderContext& RC, std::span<const TPoint> Points);

// Affine helpers: a rotation by Degrees counter-clockwise on screen followed
// by a translation; a point through the record; the record's angle in degrees.
TAffineMatrix2D MakeRotationTranslation2D(double Degrees, double TX, double TY);
void ApplyAffine2D(const TAffineMatrix2D& M, double X, double Y, double& OX, double& OY);
double AffineAngle2D(const TAffineMatrix2D& M);
