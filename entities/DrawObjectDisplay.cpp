// TDrawObject: painting. Paint picks the annotative representation, DrawStyled
// sets the pen, draws the inline fill (cached per entity), records pick
// geometry when asked, calls the entity's Draw, the extruded copy of a thick
// entity in 3-D views and the grips. Also the effective colour, linetype,
// linetype scale and lineweight rules, the pick cache and PickSegments.
//
// The paint path of an entity without fill allocates nothing: the effective
// linetype name is looked at in place and the dash patterns point into
// constant tables or linetype entries.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "entities/CADAnnoScale.h"
#include "entities/DrawObject.h"
#include "entities/DrawObjectFillCache.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"
#include "render/HatchFill.h"
#include "render/HatchPatterns.h"
#include "render/ResourceManager.h"

namespace {

constexpr double kFillMinPixels = 10.0;
constexpr double kSolidBelowPixels = 1.5;
constexpr std::int32_t kWhite = 0xFFFFFF;
// Bound on a chain of block references resolving ByBlock lineweights.
constexpr int kMaxParentDepth = 64;

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// The effective linetype name without copying it.
const std::string& EffectiveLinetypeNameRef(const TDrawObject& E) {
  if (E.Extra().CustomLinetype.empty() && E.LineType == ltByLayer && E.Layer) return E.Layer->CustomLinetype;
  return E.Extra().CustomLinetype;
}

}  // namespace

const THatchPatternDef* SolidFillPattern() {
  static const THatchPatternDef solid = [] {
    THatchPatternDef d;
    d.Name = "SOLID";
    return d;
  }();
  return &solid;
}

// --- Colours -----------------------------------------------------------------------------

std::int32_t FadeColor(std::int32_t C, const velmo::TFrameParams& Frame) {
  if (Frame.FadePercent <= 0 || (static_cast<std::uint32_t>(C) & 0xFF000000u) != 0) return C;
  // Beyond 100 % every channel is the background already.
  const std::int32_t f = std::min(Frame.FadePercent, 100);
  const std::int32_t b = Frame.LightBackground ? 255 : 0;
  const std::int32_t r = ((C & 0xFF) * (100 - f) + b * f) / 100;
  const std::int32_t g = (((C >> 8) & 0xFF) * (100 - f) + b * f) / 100;
  const std::int32_t bl = (((C >> 16) & 0xFF) * (100 - f) + b * f) / 100;
  return r | (g << 8) | (bl << 16);
}

std::int32_t TDrawObject::GetEffectiveColor(const velmo::TFrameParams& Frame) const {
  std::int32_t c = Color;
  if (c == ColorByLayer) c = Layer ? Layer->Color : kWhite;
  if (Frame.LightBackground && c == kWhite) c = 0;
  return FadeColor(c, Frame);
}

std::int32_t TDrawObject::GetEffectiveFillColor(const velmo::TFrameParams& Frame) const {
  std::int32_t c = Extra().FillColor;
  if (c == ColorByLayer) c = Layer ? Layer->Color : kWhite;
  return FadeColor(c, Frame);
}

std::uint8_t TDrawObject::GetFillAlpha() const {
  if (Extra().FillTranspByLayer) return Layer ? TransparencyToAlpha(Layer->Transparency) : 255;
  return Extra().FillAlpha;
}

// --- Linetypes ---------------------------------------------------------------------------

TLineType TDrawObject::GetEffectiveLineType() const {
  if (LineType != ltByLayer) return LineType;
  return Layer ? Layer->LineType : ltSolid;
}

std::string TDrawObject::GetEffectiveLinetypeName() const { return EffectiveLinetypeNameRef(*this); }

TLinetypeEntry* TDrawObject::ResolveLinetypeEntry(const TLinetypeList* Linetypes) const {
  const std::string& name = EffectiveLinetypeNameRef(*this);
  if (name.empty() || !Linetypes) return nullptr;
  return Linetypes->Find(name);
}

TDashPattern TDrawObject::GetDashPattern(const TLinetypeList* Linetypes) const {
  if (const TLinetypeEntry* entry = ResolveLinetypeEntry(Linetypes)) return entry->GetDashPattern();
  return GetBuiltinDashPattern(GetEffectiveLineType());
}

double TDrawObject::GetEffectiveLinetypeScale(const TViewportParams& View) const {
  double scale = View.ScaleX * View.LtScale * LinetypeScale;
  if (!View.AnnoScaleName.empty() && View.AnnoScaleFactor > 0.0) scale *= View.AnnoScaleFactor;
  return scale;
}

// --- Lineweights -------------------------------------------------------------------------

std::int32_t TDrawObject::GetEffectiveLineweight() const {
  const TDrawObject* e = this;
  std::int32_t lw = Lineweight;
  for (int depth = 0;; ++depth) {
    if (lw == -1 && e->Layer) lw = e->Layer->Lineweight;
    if (lw != -2 || !e->Extra().ParentInsert || depth >= kMaxParentDepth) break;
    e = e->Extra().ParentInsert;
    lw = e->Lineweight;
  }
  return lw < 0 ? velmo::ProcessSettings().DefaultLineweight : lw;
}

std::int32_t LineweightToPixels(const TCADRenderContext& RC, std::int32_t Lineweight) {
  if (!RC.ShowLineweights) return 1;
  if (RC.LineweightScale > 0.0) return LineweightPixelsScaled(Lineweight, RC.LineweightScale);
  return LineweightPixelsFixed(Lineweight, true);
}

std::int32_t TDrawObject::GetPenWidthPixels(const TCADRenderContext& RC) const {
  return LineweightToPixels(RC, GetEffectiveLineweight());
}

void TDrawObject::ProjectPoints(TPointArray& Pts, const TViewportParams& View) const {
  Pts.resize(Points.size());
  for (std::size_t i = 0; i < Points.size(); ++i) Pts[i] = WorldToScreen(Points[i], View);
}

// --- Fill ----------------------------------------------------------------------------------

const THatchPatternDef* TDrawObject::GetFillPattern(int MeasurementSystem, double& Scale, double& Angle) {
  Scale = 1.0;
  Angle = 0.0;
  if (const THatchPatternDef* own = GetPatternDef()) return own;
  if (SameTextAscii(Extra().FillPatternName, "SOLID")) return SolidFillPattern();
  Scale = Extra().FillScale;
  Angle = Extra().FillAngle;
  if (!ResourceManager || !ResourceManager->HatchRegistry) return nullptr;
  return ResourceManager->HatchRegistry->Find(Extra().FillPatternName, MeasurementSystem);
}

void TDrawObject::DrawFill(TCADRenderContext& RC, const TViewportParams& View) {
  if (!Extra().FillVisible || Extra().FillPatternName.empty()) return;
  const double px = RC.PixelScale;
  if (px > 0.0 && !((Bounds.MaxX - Bounds.MinX) * px >= kFillMinPixels ||
                    (Bounds.MaxY - Bounds.MinY) * px >= kFillMinPixels))
    return;
  try {
    double scale = 1.0, angle = 0.0;
    const THatchPatternDef* pattern = GetFillPattern(View.Measurement, scale, angle);
    if (!pattern) return;
    const std::int32_t islandMode = GetIslandMode();
    std::string key = Extra().FillPatternName;
    // A rescan of the support files may change the definition behind a name.
    if (ResourceManager) key += "|" + std::to_string(ResourceManager->Generation);
    if (px > 0.0 && !pattern->Lines.empty()) {
      double spacing = std::numeric_limits<double>::infinity();
      for (const THatchPatternLine& line : pattern->Lines)
        if (line.DeltaY != 0.0) spacing = std::min(spacing, std::fabs(line.DeltaY) * scale);
      if (spacing * px < kSolidBelowPixels) {
        pattern = SolidFillPattern();
        scale = 1.0;
        angle = 0.0;
        key += "|solid";
      }
    }
    if (!Extra().FillCache) EditExtra().FillCache = std::make_unique<TFillCache>();
    TFillCache& cache = *Extra().FillCache;
    const bool hit = cache.FillCacheValid && cache.FillCacheModCount == ModCount && cache.FillCacheScale == scale && cache.FillCacheAngle == angle &&
                     cache.FillCacheKey == key && cache.FillCacheIslandMode == islandMode && !cache.FillCacheSegments.empty();
    if (!hit) {
      cache.FillCacheValid = false;
      cache.FillCacheSegments.clear();
      TPoint3DArray outline;
      GetTessellation(outline);
      if (outline.size() < 3) return;
      TPoint3DArrayOfArray loops;
      GetBoundaryLoops(loops);
      THatchSegmentArray segments;
      if (HatchLoopsSegments(outline, loops, islandMode, *pattern, segments, scale, angle)) {
        cache.FillCacheSegments = std::move(segments);
        cache.FillCacheModCount = ModCount;
        cache.FillCacheScale = scale;
        cache.FillCacheAngle = angle;
        cache.FillCacheKey = std::move(key);
        cache.FillCacheIslandMode = islandMode;
        cache.FillCacheValid = true;
      }
    }
    if (cache.FillCacheSegments.empty()) return;
    const std::uint8_t alpha = GetFillAlpha();
    const bool translucent = RC.IsOpenGL() && alpha < 255;
    if (translucent) RC.FillOpacity = alpha;
    try {
      DrawHatchSegments(RC, cache.FillCacheSegments, View, GetEffectiveFillColor(RC.Frame));
    } catch (...) {
      if (translucent) RC.FillOpacity = 255;
      throw;
    }
    if (translucent) RC.FillOpacity = 255;
  } catch (...) {
    // A fill that cannot be computed or drawn is left out; the outline
    // still draws.
    if (Extra().FillCache) Extra().FillCache->FillCacheValid = false;
  }
}

bool TDrawObject::GetFillCacheState(std::string& Key, int& SegmentCount) const {
  Key.clear();
  SegmentCount = 0;
  if (!Extra().FillCache || !Extra().FillCache->FillCacheValid) return false;
  Key = Extra().FillCache->FillCacheKey;
  SegmentCount = static_cast<int>(Extra().FillCache->FillCacheSegments.size());
  return true;
}

// --- Paint -------------------------------------------------------------------------------

void TDrawObject::Paint(TCADRenderContext& RC, const TViewportParams& View) {
  if (HasAnnoReps() && View.AnnoUnitScale) {
    AnnoHidden = false;
    double oldFactor = 0.0;
    if (!ApplyViewAnnoScale(oldFactor)) {
      DrawStyled(RC, View);
      return;
    }
    try {
      DrawStyled(RC, View);
    } catch (...) {
      RestoreViewAnnoScale(oldFactor);
      throw;
    }
    RestoreViewAnnoScale(oldFactor);
    return;
  }
  if (HasAnnoReps() && !View.AnnoScaleName.empty()) {
    const int index = Extra().AnnoReps->IndexForView(View.AnnoScaleName, View.AnnoAllVisible);
    AnnoHidden = index < 0;
    if (!AnnoHidden) DrawAtAnnoRep(index, RC, View);
    return;
  }
  AnnoHidden = false;
  DrawStyled(RC, View);
}

void TDrawObject::DrawStyled(TCADRenderContext& RC, const TViewportParams& View) {
  TPen* pen = RC.GetPen();
  if (pen) {
    pen->Color = GetEffectiveColor(RC.Frame);
    pen->Width = GetPenWidthPixels(RC);
  }
  if (Extra().FillVisible) {
    // The fill draws in its own colour; the outline keeps the entity's pen.
    const TPen saved = pen ? *pen : TPen{};
    DrawFill(RC, View);
    if (pen) *pen = saved;
  }
  if (UsesDrawPickCache()) {
    BeginPickRecording(RC, View);
    try {
      Draw(RC, View);
    } catch (...) {
      EndPickRecording(RC);
      throw;
    }
    EndPickRecording(RC);
  } else {
    Draw(RC, View);
  }
  if (Extra().Thickness != 0.0 && View.Is3D) DrawThickness(RC, View);
  if (Selected) DrawGrips(RC);
}

bool TDrawObject::SupportsThickness() {
  TPoint3D normal;
  TPoint3DArray pts;
  return GetExtrusionProfile(normal, pts);
}

void TDrawObject::DrawThickness(TCADRenderContext& RC, const TViewportParams& View) {
  TPoint3D normal;
  TPoint3DArray profile;
  if (!GetExtrusionProfile(normal, profile)) return;
  const TPoint3D v = VectorScale(normal, Extra().Thickness);
  TViewportParams shifted = View;
  shifted.Camera.Target = PointSub(shifted.Camera.Target, v);
  shifted.Camera.Position = PointSub(shifted.Camera.Position, v);
  Draw(RC, shifted);
  if (TPen* pen = RC.GetPen()) pen->Style = TPenStyle::psSolid;
  for (const TPoint3D& p : profile) {
    const TPoint a = WorldToScreen(p, View);
    const TPoint b = WorldToScreen(PointAdd(p, v), View);
    RC.MoveTo(a.X, a.Y);
    RC.LineTo(b.X, b.Y);
  }
}

void TDrawObject::DrawGrips(TCADRenderContext& RC) {
  if (!Owner) return;
  if (TPen* pen = RC.GetPen()) pen->Color = 0xFF0000;
  RC.GetBrush()->Color = kWhite;
}

bool TDrawObject::HitTestInside(const TPoint& ScreenPt) {
  if (AnnoHidden) return false;
  return DoHitTestInside(ScreenPt);
}

// --- Pick recording ------------------------------------------------------------------------

void TDrawObject::BeginPickRecording(TCADRenderContext& RC, const TViewportParams& View) {
  if (RC.Frame.Plotting || View.Is3D) return;
  if (!Extra().PickCache) EditExtra().PickCache = std::make_unique<TDrawPickCache>(this);
  Extra().PickCache->View = View;
  Extra().PickCache->Refresh();
  Extra().PickCache->Overshoot = RC.PickOvershoot;
  RC.PickRecorder = Extra().PickCache.get();
}

void TDrawObject::EndPickRecording(TCADRenderContext& RC) {
  RC.PickRecorder = nullptr;
  if (Extra().PickCache) Extra().PickCache->Overshoot = nullptr;
}

TDrawPickCache* TDrawObject::GetValidPickCache() const {
  if (!Extra().PickCache || Extra().PickCache->Stamp != velmo::ProcessSettings().Generations.DrawStamp) return nullptr;
  if (Extra().PickCache->SegmentCount <= 0 && Extra().PickCache->BoxCount <= 0) return nullptr;
  return Extra().PickCache.get();
}

void TDrawObject::AddPickQuad(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3) {
  if (!Extra().PickCache) EditExtra().PickCache = std::make_unique<TDrawPickCache>(this);
  Extra().PickCache->Refresh();
  Extra().PickCache->AddQuad(P0, P1, P2, P3);
}

void TDrawPickCache::Refresh() {
  const std::int32_t current = velmo::ProcessSettings().Generations.DrawStamp;
  if (Stamp == current) return;
  Stamp = current;
  SegmentCount = 0;
  BoxCount = 0;
}

void TDrawPickCache::TrackOvershoot(const TPoint3D& P) {
  if (!Overshoot || !Owner || BoxIsEmpty(Owner->Bounds)) return;
  const TBoundingBox& b = Owner->Bounds;
  const double d = std::max({b.MinX - P.X, P.X - b.MaxX, b.MinY - P.Y, P.Y - b.MaxY, 0.0});
  if (d > *Overshoot) *Overshoot = d;
}

void TDrawPickCache::AddSegment(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  if (X1 == X2 && Y1 == Y2) return;
  if (static_cast<std::int64_t>(Segments.size()) < static_cast<std::int64_t>(SegmentCount) + 2)
    Segments.resize(2 * static_cast<std::size_t>(SegmentCount) + 64);
  const TPoint3D a = ScreenToWorld(TPoint{X1, Y1}, View);
  const TPoint3D b = ScreenToWorld(TPoint{X2, Y2}, View);
  Segments[static_cast<std::size_t>(SegmentCount)] = a;
  Segments[static_cast<std::size_t>(SegmentCount) + 1] = b;
  TrackOvershoot(a);
  TrackOvershoot(b);
  SegmentCount += 2;
}

void TDrawPickCache::AddTextBox(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                                std::int32_t Orientation) {
  if (Width <= 0 || Height <= 0) return;
  const double a = Orientation * std::numbers::pi / 1800.0;
  const double s = std::sin(a), c = std::cos(a);
  const double w = Width, h = Height;
  auto round = [](double v) { return static_cast<std::int32_t>(velmo::RoundHalfEven(v)); };
  const TPoint c0{X, Y};
  const TPoint c1{round(X + w * c), round(Y - w * s)};
  const TPoint c2{round(X + w * c + h * s), round(Y - w * s + h * c)};
  const TPoint c3{round(X + h * s), round(Y + h * c)};
  AddQuad(ScreenToWorld(c0, View), ScreenToWorld(c1, View), ScreenToWorld(c2, View), ScreenToWorld(c3, View));
}

void TDrawPickCache::AddQuad(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3) {
  if (static_cast<std::int64_t>(Boxes.size()) < static_cast<std::int64_t>(BoxCount) + 4)
    Boxes.resize(2 * static_cast<std::size_t>(BoxCount) + 16);
  const std::size_t i = static_cast<std::size_t>(BoxCount);
  Boxes[i] = P0;
  Boxes[i + 1] = P1;
  Boxes[i + 2] = P2;
  Boxes[i + 3] = P3;
  TrackOvershoot(P0);
  TrackOvershoot(P1);
  TrackOvershoot(P2);
  TrackOvershoot(P3);
  BoxCount += 4;
}

bool PickSegments(const TPoint3DArray& Pts, bool Closed, const TBoundingBox& Box, TPickVisitor Visitor,
                  void* Ctx) {
  const std::size_t n = Pts.size();
  if (n < 2 || !Visitor) return false;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = i + 1;
    if (j >= n) {
      if (!Closed) break;
      j = 0;
    }
    const TPoint3D& a = Pts[i];
    const TPoint3D& b = Pts[j];
    if ((a.X < Box.MinX && b.X < Box.MinX) || (a.X > Box.MaxX && b.X > Box.MaxX) ||
        (a.Y < Box.MinY && b.Y < Box.MinY) || (a.Y > Box.MaxY && b.Y > Box.MaxY))
      continue;
    if (Visitor(Ctx, a, b)) return true;
  }
  return false;
}
