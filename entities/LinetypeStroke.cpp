#include "entities/LinetypeStroke.h"

#include "render/GeometryStyle.h"
#include "render/Linetype.h"
#include "render/LinetypeWalk.h"

namespace velmo {

void StrokeScreenPolyline(TDrawObject& Entity, TCADRenderContext& RC, const TViewportParams& View,
                          std::span<const TPoint> Points) {
  if (Points.size() < 2) return;
  const double scale = Entity.GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = Entity.ResolveLinetypeEntry(View.Linetypes);
  if (entry && entry->HasComplexElements())
    DrawComplexLinetype(RC, Points, entry, View.TextStyles, scale);
  else
    DrawDashedPolyline(RC, Points, Entity.GetDashPattern(View.Linetypes), scale);
}

void StrokeScreenSegment(TDrawObject& Entity, TCADRenderContext& RC, const TViewportParams& View, const TPoint& A,
                         const TPoint& B) {
  const double scale = Entity.GetEffectiveLinetypeScale(View);
  const TLinetypeEntry* entry = Entity.ResolveLinetypeEntry(View.Linetypes);
  if (entry && entry->HasComplexElements()) {
    DrawComplexLinetypeSegment(RC, A.X, A.Y, B.X, B.Y, entry, scale, View.TextStyles);
  } else {
    const TPoint pts[2] = {A, B};
    DrawDashedPolyline(RC, pts, Entity.GetDashPattern(View.Linetypes), scale);
  }
}

void CopyExplodeAttributes(const TDrawObject& Source, TDrawObject& Part) {
  Part.SetLayer(Source.Layer);
  Part.Color = Source.Color;
  Part.LineType = Source.LineType;
  Part.SetExtra(&TDrawObject::TExtra::CustomLinetype, Source.Extra().CustomLinetype);
  Part.Lineweight = Source.Lineweight;
  Part.SetLinetypeScale(Source.LinetypeScale);
  Part.SetExtra(&TDrawObject::TExtra::Thickness, Source.Extra().Thickness);
}

}  // namespace velmo
