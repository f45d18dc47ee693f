#include "ui/TrackerOverlay.h"

#include <algorithm>
#include <cmath>

#include "canvas/CADCanvas.h"
#include "entities/DrawObject.h"

#include "core/NumberText.h"

namespace velmo {

std::vector<std::string> TrackerReadoutLines(const std::vector<std::string>& Hits) {
  constexpr std::size_t kShown = 8;
  std::vector<std::string> lines(Hits.begin(), Hits.begin() + static_cast<std::ptrdiff_t>(std::min(Hits.size(), kShown)));
  if (Hits.size() > kShown) lines.push_back("+" + IntToStr(static_cast<std::int64_t>(Hits.size() - kShown)) + " more...");
  return lines;
}

TRect TrackerReadoutBox(const TPoint& Probe, int BoxWidth, int Lines, int W, int H) {
  const int height = Lines * 16 + 8;
  int x = Probe.X + 16, y = Probe.Y + 16;
  if (W < x + BoxWidth) x = Probe.X - BoxWidth - 16;
  if (H < y + height) y = Probe.Y - Lines * 16 - 24;
  x = std::max(x, 0);
  y = std::max(y, 0);
  return TRect{x, y, x + BoxWidth, y + height};
}

TRect HoverTipBox(const TPoint& Hover, std::string_view Text, int W, int H) {
  const int l = static_cast<int>(Text.size());
  const int width = l * 8 + 12;
  int x = Hover.X + 16, y = Hover.Y + 16;
  if (W < x + width) x = Hover.X - l * 8 - 28;
  if (H < y + 24) y = Hover.Y - 40;
  x = std::max(x, 0);
  y = std::max(y, 0);
  return TRect{x, y, x + width, y + 24};
}

std::string FindHoverText(TCADCanvas& Canvas, const TPoint3D& P, int X, int Y) {
  // Five pixels in drawing units.
  const TPoint3D q = Canvas.ScreenToWorld(TPoint{X + 5, Y});
  const double tol = std::hypot(q.X - P.X, q.Y - P.Y);
  // An entity offers its text for points within the tolerance of itself,
  // so only the entities near the point are asked (through the spatial
  // index, not the whole drawing on every move); of several, the last in
  // the entity list wins.
  TDrawObjectList near{false};
  Canvas.ObjectsNearPoint(P, &near, tol);
  std::string text, answer;
  int bestIndex = -1;
  for (TDrawObject* e : near) {
    if (e == nullptr) continue;
    answer.clear();
    e->GetHoverText(answer, P, tol);
    if (answer.empty()) continue;
    const int index = Canvas.Objects().IndexOf(e);
    if (index > bestIndex) {
      bestIndex = index;
      text = answer;
    }
  }
  return text;
}

}  // namespace velmo
