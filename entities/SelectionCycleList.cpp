#include "entities/SelectionCycleList.h"

#include <algorithm>

#include "entities/DrawObject.h"
#include "entities/Layer.h"

TPoint PlaceCursorPopup(const TPoint& Anchor, int Width, int Height, const TCursorPopupPlacement& Placement,
                        const TRect& Bounds) {
  const int d = std::max(Placement.Distance, 0);
  const bool right = Placement.Quadrant == cqTopRight || Placement.Quadrant == cqBottomRight;
  const bool above = Placement.Quadrant == cqTopRight || Placement.Quadrant == cqTopLeft;
  int x = right ? Anchor.X + d : Anchor.X - d - Width;
  int y = above ? Anchor.Y - d - Height : Anchor.Y + d;
  if (x + Width > Bounds.Right) x = Bounds.Right - Width;
  if (y + Height > Bounds.Bottom) y = Bounds.Bottom - Height;
  if (x < Bounds.Left) x = Bounds.Left;
  if (y < Bounds.Top) y = Bounds.Top;
  return TPoint{x, y};
}

void EntityListLabel(std::string& S, const TDrawObject* Entity) {
  S.clear();
  if (Entity == nullptr) return;
  Entity->GetDisplayName(S);
  std::string name;
  Entity->GetName(name);
  if (!name.empty()) S += ": " + name;
  if (Entity->Layer != nullptr && !Entity->Layer->Name.empty()) S += "  [" + Entity->Layer->Name + "]";
}
