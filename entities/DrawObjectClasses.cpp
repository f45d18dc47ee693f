#include "entities/DrawObjectClasses.h"

#include <algorithm>
#include <utility>

#include "core/TextUtils.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADArrow.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADHatch.h"
#include "entities/CADInsert.h"
#include "entities/CADLine.h"
#include "entities/CADMText.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyfaceMesh.h"
#include "entities/CADShape.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSolid.h"
#include "entities/CADSpline.h"
#include "entities/CADText.h"
#include "entities/CADWipeout.h"
#include "entities/CADXLine.h"

using velmo::CompareTextAscii;
using velmo::LowerAscii;

namespace {

struct TClassEntry {
  std::string Name;
  TDrawObjectClass Factory = nullptr;
};

// The table, created on first use and released at program end.
std::vector<TClassEntry>& Table() {
  static std::vector<TClassEntry> table;
  return table;
}

std::vector<TClassEntry>::iterator LowerBound(std::string_view Name) {
  auto& t = Table();
  return std::lower_bound(t.begin(), t.end(), Name,
                          [](const TClassEntry& E, std::string_view N) { return CompareTextAscii(E.Name, N) < 0; });
}

}  // namespace

void RegisterDrawObjectClass(std::string_view Name, TDrawObjectClass AClass) {
  auto it = LowerBound(Name);
  if (it != Table().end() && CompareTextAscii(it->Name, Name) == 0) {
    it->Factory = AClass;
    return;
  }
  Table().insert(it, TClassEntry{std::string(Name), AClass});
}

TDrawObjectClass FindDrawObjectClass(std::string_view Name) {
  auto it = LowerBound(Name);
  if (it != Table().end() && CompareTextAscii(it->Name, Name) == 0) return it->Factory;
  return nullptr;
}

std::unique_ptr<TDrawObject> CreateDrawObjectByName(std::string_view Name, IEntityOwner* Owner) {
  const TDrawObjectClass factory = FindDrawObjectClass(Name);
  if (!factory) return nullptr;
  return factory(Owner);
}

std::vector<std::string> DrawObjectClassNames() {
  std::vector<std::string> names;
  names.reserve(Table().size());
  for (const TClassEntry& e : Table()) names.push_back(e.Name);
  return names;
}

void RegisterCoreEntityClasses() {
  RegisterShapeEntityClass();
  RegisterTextEntityClass();
  RegisterMTextEntityClass();
  RegisterInsertEntityClass();
  RegisterDrawObjectClass("Arc", &CreateDrawObjectOf<TCADArc>);
  RegisterDrawObjectClass("Circle", &CreateDrawObjectOf<TCADCircle>);
  RegisterDrawObjectClass("Hatch", &CreateDrawObjectOf<TCADHatch>);
  RegisterDrawObjectClass("Line", &CreateDrawObjectOf<TCADLine>);
  RegisterDrawObjectClass("Point", &CreateDrawObjectOf<TCADPoint>);
  RegisterDrawObjectClass("Polyline", &CreateDrawObjectOf<TCADPolyline>);
  RegisterDrawObjectClass("Spline", &CreateDrawObjectOf<TCADSpline>);
  RegisterDrawObjectClass("Ellipse", &CreateDrawObjectOf<TCADEllipse>);
  RegisterDrawObjectClass("3DFace", &CreateDrawObjectOf<TCADFace>);
  RegisterDrawObjectClass("Rectangle", &CreateDrawObjectOf<TCADRectangle>);
  RegisterDrawObjectClass("Arrow", &CreateDrawObjectOf<TCADArrow>);
  RegisterDrawObjectClass("XLine", &CreateDrawObjectOf<TCADXLine>);
  RegisterDrawObjectClass("3D Polyline", &CreateDrawObjectOf<TCAD3DPolyline>);
  RegisterDrawObjectClass("Solid", &CreateDrawObjectOf<TCADSolid>);
  RegisterDrawObjectClass("Polyface Mesh", &CreateDrawObjectOf<TCADPolyfaceMesh>);
  RegisterDrawObjectClass("Wipeout", &CreateDrawObjectOf<TCADWipeout>);
}
