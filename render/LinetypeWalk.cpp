#include "render/LinetypeWalk.h"

#include "core/GeometryStyle.h"
#include "core/Layer.h"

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
