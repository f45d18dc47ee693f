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
