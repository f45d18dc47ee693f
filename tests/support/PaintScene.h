// A small drawing for the paint tests of the user interface: a line, a
// polyline, a circle, an arc and a solid hatch, each in its own colour, on a
// canvas that shows drawing units as pixels (no rulers, window 0..width by
// 0..height, black background).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADHatch.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"

namespace velmo::test {

// Colours $00BBGGRR.
inline constexpr std::int32_t kSceneRed = 0x0000FF;
inline constexpr std::int32_t kSceneGreen = 0x00FF00;
inline constexpr std::int32_t kSceneBlue = 0xFF0000;
inline constexpr std::int32_t kSceneYellow = 0x00FFFF;
inline constexpr std::int32_t kSceneMagenta = 0xFF00FF;

// A drawing point that the scene draws in Color.
struct TScenePoint {
  TPoint3D P;
  std::int32_t Color;
  const char* What;
};

// Fills the canvas with the scene; its view must already be set. Returns
// points that lie on the drawn line work (or inside the fill).
inline std::vector<TScenePoint> BuildPaintScene(TCADCanvas& C) {
  C.BackgroundColor = 0;
  auto line = std::make_unique<TCADLine>(&C, TPoint3D{20, 200, 0}, TPoint3D{140, 200, 0});
  line->Color = kSceneRed;
  C.AddObject(std::move(line));

  auto poly = std::make_unique<TCADPolyline>(&C);
  poly->AddVertex({20, 150, 0});
  poly->AddVertex({80, 150, 0});
  poly->AddVertex({80, 110, 0});
  poly->Color = kSceneGreen;
  C.AddObject(std::move(poly));

  auto circle = std::make_unique<TCADCircle>(&C, TPoint3D{220, 170, 0}, 30);
  circle->Color = kSceneBlue;
  C.AddObject(std::move(circle));

  // Centre (230, 100), radius 30: from angle 0 through 90 to 180, the upper
  // half.
  auto arc = std::make_unique<TCADArc>(&C);
  arc->AddPoint({260, 100, 0});
  arc->AddPoint({230, 130, 0});
  arc->AddPoint({200, 100, 0});
  arc->Color = kSceneYellow;
  C.AddObject(std::move(arc));

  auto hatch = std::make_unique<TCADHatch>(&C);
  hatch->AddPoint({40, 20, 0});
  hatch->AddPoint({100, 20, 0});
  hatch->AddPoint({100, 60, 0});
  hatch->AddPoint({40, 60, 0});
  hatch->Color = kSceneMagenta;
  hatch->EditExtra().FillColor = kSceneMagenta;
  hatch->ResolvePatternForDrawing();
  C.AddObject(std::move(hatch));

  return {{{80, 200, 0}, kSceneRed, "line"},         {{50, 150, 0}, kSceneGreen, "polyline"},
          {{80, 130, 0}, kSceneGreen, "polyline leg"}, {{250, 170, 0}, kSceneBlue, "circle"},
          {{220, 200, 0}, kSceneBlue, "circle top"},   {{230, 130, 0}, kSceneYellow, "arc top"},
          {{251.2132, 121.2132, 0}, kSceneYellow, "arc at 45 degrees"},
          {{70, 40, 0}, kSceneMagenta, "hatch inside"}};
}

}  // namespace velmo::test
