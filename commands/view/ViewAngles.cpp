#include "commands/view/ViewAngles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/CADCanvas.h"
#include "core/ProcessSettings.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "core/UcsFrame.h"
#include "entities/CADDrawingVarsTables.h"

namespace velmo {

void SetViewAngles(TCADCanvas* Canvas, double A, double E) {
  if (Canvas == nullptr) return;
  E = std::clamp(E, -90.0, 90.0);
  A -= 360.0 * std::floor(A / 360.0);
  if (std::abs(A) < 1e-12 && E >= 90.0) {
    ResetToPlanView(Canvas);
    return;
  }
  Canvas->Camera.Mode = cmOrbit;
  Canvas->Camera.Yaw = A;
  Canvas->Camera.Pitch = E;
  UpdateCameraMatrix(Canvas->Camera);
  if (!Canvas->F3DMode) {
    Canvas->F3DMode = true;
    Fit3DViewToExtents(Canvas);
  }
  Canvas->Invalidate();
}

void ResetToPlanView(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return;
  Canvas->F3DMode = false;
  Canvas->Camera.Mode = cmOrbit;
  Canvas->Camera.Yaw = 0.0;
  Canvas->Camera.Pitch = 90.0;
  Canvas->Camera.Roll = 0.0;
  UpdateCameraMatrix(Canvas->Camera);
  Canvas->Invalidate();
}

TPoint3D CurrentViewDirection(const TCADCanvas* Canvas) {
  if (Canvas == nullptr || !Canvas->F3DMode) return TPoint3D{0.0, 0.0, 1.0};
  return CameraDirection(Canvas->Camera.Yaw, Canvas->Camera.Pitch);
}

void ApplyOrthographicUcs(TCADCanvas* Canvas, std::int32_t Kind) {
  if (Canvas == nullptr || ProcessSettings().UCSORTHO == 0 || Kind < 1 || Kind > 6) return;
  TUcsFrame world, frame, current;
  InitWorldUcsFrame(world);
  MakeOrthoUcsFrame(frame, world, Kind, 0.0);
  Canvas->GetUcsFrame(current);
  if (!SameUcsFrame(frame, current)) Canvas->SetUcs(frame, true);
}

void ApplyOrthographicUcsByName(TCADCanvas* Canvas, std::string_view Name) {
  static constexpr const char* kNames[] = {"TOP", "BOTTOM", "FRONT", "BACK", "LEFT", "RIGHT"};
  const std::string name = AsciiUpper(Trim(std::string(Name)));
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) ApplyOrthographicUcs(Canvas, i + 1);
}

}  // namespace velmo
