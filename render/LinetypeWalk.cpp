#include "render/LinetypeWalk.h"

#include "render/GeometryStyle.h"
#include "render/Linetype.h"

void DrawComplexLinetypeSegment(TCADRenderContext& RC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                                std::int32_t Y2, const TLinetypeEntry* Entry, double Scale,
                                const TCADTextStyleLibrary* TextStyles) {
  (void)TextStyles;
  if (!Entry) {
    RC.MoveTo(X1, Y1);
    RC.LineTo(X2, Y2);
    return;
  }
  // TODO(linetype shapes and text): an entry with shape or text elements
  // should walk its whole pattern, drawing each shape from its shape file and
  // each text in its text style at the element's offset, scale and rotation.
  // That needs the shape-file and text-style subsystem, which is not built
  // yet; until then only the dash elements are drawn, with the spaces of the
  // shapes and texts left out of the walk.
  DrawPatternedLine(RC, X1, Y1, X2, Y2, Scale, Entry->GetDashPattern());
}

// --- Arcs -----------------------------------------------------------------------

void DrawComplexLinetypeArc(TCADRenderContext& RC, std::int32_t CX, std::int32_t CY, const TLinetypeEntry* Entry,
                            const TCADTextStyleLibrary* TextStyles, double Radius, double StartAngle,
                            double EndAngle, double Scale) {
  (void)TextStyles;
  if (!Entry) {
    DrawPatternedArc(RC, CX, CY, GetBuiltinDashPattern(ltSolid), Radius, StartAngle, EndAngle, 1.0);
    return;
  }
  // TODO(linetype shapes and text): an entry with shape or text elements
  // should walk its whole pattern along the arc, drawing each shape from its
  // shape file and each text in its text style, turned to the arc's tangent.
  // That waits for the shape-file and text-style subsystem; until then only
  // the dash elements are drawn, with the spaces of the shapes and texts
  // left out of the walk.
  DrawPatternedArc(RC, CX, CY, Entry->GetDashPattern(), Radius, StartAngle, EndAngle, Scale);
}

// --- Polylines -------------------------------------------------------------------

void DrawComplexLinetype(TCADRenderContext& RC, std::span<const TPoint> Points, const TLinetypeEntry* Entry,
                         const TCADTextStyleLibrary* TextStyles, double Scale) {
  if (Points.size() < 2) return;
  if (!Entry) {
    DrawDashedPolyline(RC, Points, GetBuiltinDashPattern(ltSolid), 1.0);
    return;
  }
  if (Entry->HasComplexElements()) {
    // Each segment is walked by itself, its pattern starting afresh (the
    // segment walker draws the dashes only while shapes and texts wait for
    // the shape-file and text-style subsystem).
    for (std::size_t i = 1; i < Points.size(); ++i)
      DrawComplexLinetypeSegment(RC, Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y, Entry, Scale,
                                 TextStyles);
    return;
  }
  DrawDashedPolyline(RC, Points, Entry->GetDashPattern(), Scale);
}

void DrawStyledWorldPolyline(TCADRenderContext& RC, const TViewportParams& View, const TPoint3DArray& Points,
                             bool Closed, const TLinetypeEntry* Entry, double Scale, const TDashPattern& Pattern) {
  if (Points.size() < 2) return;
  TPointArray screen;
  screen.reserve(Points.size() + 1);
  for (const TPoint3D& p : Points) screen.push_back(WorldToScreen(p, View));
  if (Closed) screen.push_back(screen.front());
  if (TBrush* brush = RC.GetBrush()) brush->Style = TBrushStyle::bsClear;
  if (Entry && Entry->HasComplexElements())
    DrawComplexLinetype(RC, screen, Entry, View.TextStyles, Scale);
  else
    DrawDashedPolyline(RC, screen, Pattern, Scale);
}
