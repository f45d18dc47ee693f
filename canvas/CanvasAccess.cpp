#include "canvas/CanvasAccess.h"

#include "canvas/CADCanvas.h"
#include "core/CivilDatabase.h"
#include "entities/Ucs.h"

namespace velmo {

int DrawingLUnits(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetLUnits() : 2; }
int DrawingLUprec(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetLUprec() : 4; }
int DrawingAUnits(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetAUnits() : 0; }
int DrawingAUprec(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetAUprec() : 0; }
double DrawingAngBase(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetAngBase() : 0.0; }
int DrawingAngDir(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetAngDir() : 0; }
int DrawingUnitMode(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->GetUnitMode() : 0; }

std::string CanvasFormatLength(const TCADCanvas* Canvas, double Value) {
  if (Canvas == nullptr) return FormatDistance(2, 4, Value);
  std::string text;
  Canvas->FormatLength(text, Value);
  return text;
}

TPoint3D CanvasWorldToUcs(const TCADCanvas* Canvas, const TPoint3D& P) {
  if (Canvas == nullptr) return P;
  TPoint3D q;
  Canvas->WorldToUcs(P, q);
  return q;
}

double CanvasUcsXAngle(const TCADCanvas* Canvas) {
  if (Canvas == nullptr) return 0.0;
  TUcsFrame frame;
  Canvas->GetActiveUcs(frame);
  return UcsFrameXAngle(frame);
}

}  // namespace velmo
