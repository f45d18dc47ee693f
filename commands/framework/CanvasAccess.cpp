#include "commands/framework/CanvasAccess.h"

#include "canvas/CADCanvas.h"
#include "core/CADDrawingVars.h"
#include "core/CivilDatabase.h"

namespace velmo {
namespace {

// Each reader takes the drawing-variable field when the type has it (checked
// at compile time, so the field is used from the day it exists) and the
// default otherwise.
#define VELMO_DRAWING_FIELD_READER(NAME, FIELD, TYPE, DEFAULT)            \
  template <class DV>                                                     \
  TYPE NAME(const DV* dv) {                                               \
    if constexpr (requires { static_cast<TYPE>(dv->FIELD); }) {           \
      return dv != nullptr ? static_cast<TYPE>(dv->FIELD) : (DEFAULT);    \
    } else {                                                              \
      (void)dv;                                                           \
      return (DEFAULT);                                                   \
    }                                                                     \
  }                                                                       \
  template <class DV>                                                     \
  constexpr bool NAME##Bound(const DV*) {                                 \
    return requires(const DV* d) { static_cast<TYPE>(d->FIELD); };        \
  }

VELMO_DRAWING_FIELD_READER(ReadLUnits, LUnits, int, 2)
VELMO_DRAWING_FIELD_READER(ReadLUprec, LUprec, int, 4)
VELMO_DRAWING_FIELD_READER(ReadAUnits, AUnits, int, 0)
VELMO_DRAWING_FIELD_READER(ReadAUprec, AUprec, int, 0)
VELMO_DRAWING_FIELD_READER(ReadAngBase, AngBase, double, 0.0)
VELMO_DRAWING_FIELD_READER(ReadAngDir, AngDir, int, 0)
VELMO_DRAWING_FIELD_READER(ReadUnitMode, UnitMode, int, 0)

#undef VELMO_DRAWING_FIELD_READER

const TCADDrawingVars* VarsOf(const TCADCanvas* Canvas) {
  return Canvas != nullptr ? Canvas->DrawingVars.get() : nullptr;
}

template <class C>
std::string FormatLengthOf(const C* Canvas, double Value) {
  if constexpr (requires(const C* c) { std::string(c->FormatLength(Value)); }) {
    if (Canvas != nullptr) return Canvas->FormatLength(Value);
  }
  return FormatDistance(DrawingLUnits(Canvas), DrawingLUprec(Canvas), Value);
}

template <class C>
TPoint3D WorldToUcsOf(const C* Canvas, const TPoint3D& P) {
  if constexpr (requires(const C* c) { TPoint3D(c->WorldToUcs(P)); }) {
    if (Canvas != nullptr) return Canvas->WorldToUcs(P);
  }
  return P;
}

template <class C>
double UcsXAngleOf(const C* Canvas) {
  // WorldAngleToUcs(A) measures A from the UCS X axis: A minus that axis's
  // angle.
  if constexpr (requires(const C* c) { double(c->WorldAngleToUcs(0.0)); }) {
    if (Canvas != nullptr) return -Canvas->WorldAngleToUcs(0.0);
  }
  return 0.0;
}

}  // namespace

TPoint3D CanvasWorldToUcs(const TCADCanvas* Canvas, const TPoint3D& P) { return WorldToUcsOf(Canvas, P); }
double CanvasUcsXAngle(const TCADCanvas* Canvas) { return UcsXAngleOf(Canvas); }

int DrawingLUnits(const TCADCanvas* Canvas) { return ReadLUnits(VarsOf(Canvas)); }
int DrawingLUprec(const TCADCanvas* Canvas) { return ReadLUprec(VarsOf(Canvas)); }
int DrawingAUnits(const TCADCanvas* Canvas) { return ReadAUnits(VarsOf(Canvas)); }
int DrawingAUprec(const TCADCanvas* Canvas) { return ReadAUprec(VarsOf(Canvas)); }
double DrawingAngBase(const TCADCanvas* Canvas) { return ReadAngBase(VarsOf(Canvas)); }
int DrawingAngDir(const TCADCanvas* Canvas) { return ReadAngDir(VarsOf(Canvas)); }
int DrawingUnitMode(const TCADCanvas* Canvas) { return ReadUnitMode(VarsOf(Canvas)); }

std::string CanvasFormatLength(const TCADCanvas* Canvas, double Value) {
  return FormatLengthOf(Canvas, Value);
}

std::vector<std::string> DrawingUnitsWaiting() {
  const TCADDrawingVars* none = nullptr;
  std::vector<std::string> out;
  if (!ReadLUnitsBound(none)) out.emplace_back("LUnits");
  if (!ReadLUprecBound(none)) out.emplace_back("LUprec");
  if (!ReadAUnitsBound(none)) out.emplace_back("AUnits");
  if (!ReadAUprecBound(none)) out.emplace_back("AUprec");
  if (!ReadAngBaseBound(none)) out.emplace_back("AngBase");
  if (!ReadAngDirBound(none)) out.emplace_back("AngDir");
  if (!ReadUnitModeBound(none)) out.emplace_back("UnitMode");
  return out;
}

}  // namespace velmo
