// TCADCanvas, editing overlays: the dimension texts that follow the pointer
// while a grip is dragged (DYNMODE, DYNDIVIS, DYNDIGRIP), the rule that
// makes the grid dotted (GRIDSTYLE), and the text boxes the overlays share.
// The transform preview and the drag readout are with the previews.
#include <cmath>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasPaintDevice.h"
#include "core/GripDimensions.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"

namespace {

constexpr double kSamePoint = 1e-9;

bool Same(const TPoint3D& A, const TPoint3D& B) {
  return std::fabs(A.X - B.X) < kSamePoint && std::fabs(A.Y - B.Y) < kSamePoint && std::fabs(A.Z - B.Z) < kSamePoint;
}

}  // namespace

TGridStyle TCADCanvas::EffectiveGridStyle() const {
  int bit = 0;
  if (BlockEditActive)
    bit = 2;
  else if (HostCanvas != nullptr && HostCanvas != this)
    bit = 4;
  else
    return GridStyle;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if ((s.gridStyleBits & bit) != 0) return gsDots;
  return GridStyle == gsDots ? gsLines : GridStyle;
}

void TCADCanvas::BuildGripDimTexts(std::vector<std::string>& Texts) {
  Texts.clear();
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  if (s.dynMode <= 0 || (s.dynMode & 2) == 0 || !GripDragging || GripObject == nullptr || GripIndex < 0) return;
  const std::int32_t mask = velmo::GripDimFields(s.dynDiVis, s.dynDiGrip);
  if (mask == 0) return;
  TPoint3DArray grips;
  GripObject->GetGripPoints(grips);
  if (GripIndex >= static_cast<int>(grips.size())) return;
  const TPoint3D current = grips[static_cast<std::size_t>(GripIndex)];

  // The anchor the distances are measured from: the other end of a line,
  // the previous vertex of a polyline (vertex 1 for the first), a circle's
  // centre; else where the grip was pressed.
  TPoint3D anchor = GripStartPoint;
  bool hasRadius = false;
  double radius = 0.0;
  TDrawObject* e = GripObject;
  if (dynamic_cast<TCADLine*>(e) != nullptr && e->PointCount() >= 2) {
    if (Same(current, e->GetPoint(0)))
      anchor = e->GetPoint(1);
    else if (Same(current, e->GetPoint(1)))
      anchor = e->GetPoint(0);
  } else if (dynamic_cast<TCADPolyline*>(e) != nullptr && e->PointCount() >= 2) {
    for (int i = 0; i < e->PointCount(); ++i) {
      if (!Same(current, e->GetPoint(i))) continue;
      anchor = e->GetPoint(i == 0 ? 1 : i - 1);
      break;
    }
  } else if (auto* circle = dynamic_cast<TCADCircle*>(e)) {
    hasRadius = true;
    radius = circle->Radius;
    if (!Same(current, circle->GetCenter())) anchor = circle->GetCenter();
  } else if (auto* arc = dynamic_cast<TCADArc*>(e)) {
    hasRadius = true;
    radius = arc->GetRadius();
  }

  TPoint3D c, st, a;
  WorldToUcs(current, c);
  WorldToUcs(GripStartPoint, st);
  WorldToUcs(anchor, a);
  velmo::TGripDimValues v;
  velmo::GripDimValues(v, a, st, c);
  std::string text;
  if ((mask & velmo::gdfResult) != 0) {
    FormatLength(text, v.Result);
    Texts.push_back(text);
  }
  if ((mask & velmo::gdfLengthChange) != 0) {
    FormatLength(text, std::fabs(v.LengthChange));
    Texts.push_back((v.LengthChange < 0.0 ? "-" : "+") + text);
  }
  if ((mask & velmo::gdfAngle) != 0) {
    FormatAngle(text, v.Angle);
    Texts.push_back("< " + text);
  }
  if ((mask & velmo::gdfAngleChange) != 0) {
    FormatAngle(text, std::fabs(v.AngleChange));
    Texts.push_back((v.AngleChange < 0.0 ? "< -" : "< +") + text);
  }
  if ((mask & velmo::gdfRadius) != 0 && hasRadius) {
    FormatLength(text, radius);
    Texts.push_back("R " + text);
  }
}

void TCADCanvas::DrawGripDimLabels() {
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !device->HasOverlayFont()) return;
  std::vector<std::string> texts;
  BuildGripDimTexts(texts);
  if (texts.empty()) return;
  TDraftingSettings s;
  DrawingVars->GetDraftingSettings(s);
  int x = LastMousePos.X + 18, y = LastMousePos.Y + 30;
  if ((s.dynMode & 1) != 0 && s.dynPiVis == 2) y += 24;
  for (const std::string& t : texts) {
    int w = 0, h = 0;
    DrawOverlayTextBox(x, y, t, {41, 69, 107, 255}, 0xFFFFFF, w, h);
    x += w + 12;
  }
}

void TCADCanvas::DrawOverlayTextBox(int X, int Y, std::string_view Text, TOverlayColor Fill, TColor TextColour,
                                    int& Width, int& Height) {
  Width = Height = 0;
  TCanvasPaintDevice* device = FPaintDevice;
  if (device == nullptr || !device->HasOverlayFont()) return;
  TFont font;
  font.Name = "Sans";
  font.Height = -11;
  font.Color = TextColour;
  device->MeasureOverlayText(Text, font, Width, Height);
  const TPoint box[4] = {{X - 3, Y - 3}, {X + Width + 3, Y - 3}, {X + Width + 3, Y + Height + 3}, {X - 3, Y + Height + 3}};
  device->FillPolygon(box, Fill);
  device->DrawOverlayText(X, Y, Text, font);
}
