// The style libraries and per-drawing objects a canvas owns, as one record of
// owning pointers.
//
// Most of these classes belong to subsystems that fill their slot later
// (styles, civil data, the view cube, materials, the map layer); the canvas
// and this record only know their names. A slot must therefore free an
// object whose class is incomplete wherever the record is destroyed.
//
// How: each slot is a std::unique_ptr whose deleter is a function pointer,
// chosen when an object is handed to the slot (MakeOwnedSlot, ReplaceSlot),
// that is, in the code that made the object and sees its class complete. The
// function deletes the object as the class it was handed over as, so a
// subclass is freed correctly even when its base has no virtual destructor.
// Destroying, resetting or moving a slot only calls that function and needs
// no complete class. The alternatives need more: a record destructor defined
// in a .cpp needs every class complete in one file, which no file of the
// canvas can see; a deleter declared here and defined by each library's
// module fails to link until every module exists; a common abstract base
// would make every library derive from a canvas type, and the typed getters
// could not cast down to a class known only by name.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

class TCADTextStyleLibrary;
class TCADDimStyleLibrary;
class TLegendStyleLibrary;
class TMLeaderStyleLibrary;
class TMultilineStyleLibrary;
class TTableStyleLibrary;
class TSurfaceStyleLibrary;
class TAECPointStyleLibrary;
class TAlignmentStyleLibrary;
class TProfileStyleLibrary;
class TCivilLabelStyleLibrary;
class TTunnelSectionLineStyleLibrary;
class TAECCPCSectionSheetStyleLibrary;
class TCorridorSectionStyleLibrary;
class TParcelStyleLibrary;
class TDescriptionKeySetLibrary;
class TAssemblyLibrary;
class TGradingCriteriaLibrary;
class TGradingGroupLibrary;
class TCADScaleList;
class TSurveyDatabase;
class TDroneSurveyLibrary;
class TCivilSiteList;
class TCivilSettings;
class TViewCube;
class TCADMaterialList;
class TMapBackgroundLayer;

namespace velmo {

// Frees the object of a slot through the function chosen when the object was
// handed over. Default-constructed: the deleter of an empty slot.
template <class T>
struct TSlotDeleter {
  void (*Free)(T*) = nullptr;
  void operator()(T* Object) const noexcept {
    // A slot gets an object only through MakeOwnedSlot, which always sets
    // Free.
    assert(Free != nullptr);
    if (Free != nullptr) Free(Object);
  }
};

template <class T>
using TOwnedSlot = std::unique_ptr<T, TSlotDeleter<T>>;

// Object (of class T or one derived from it) as the content of a slot of T;
// an empty slot for nullptr.
template <class T, class U>
TOwnedSlot<T> MakeOwnedSlot(std::unique_ptr<U> Object) {
  static_assert(std::is_convertible_v<U*, T*>, "the object must be a T");
  if (!Object) return TOwnedSlot<T>();
  return TOwnedSlot<T>(Object.release(), TSlotDeleter<T>{[](T* P) { delete static_cast<U*>(P); }});
}

// Slot takes Object; the previous content is returned, for the caller to
// free once nothing reaches it through the slot any more.
template <class T, class U>
[[nodiscard]] TOwnedSlot<T> ReplaceSlot(TOwnedSlot<T>& Slot, std::unique_ptr<U> Object) {
  return std::exchange(Slot, MakeOwnedSlot<T>(std::move(Object)));
}

// The canvas's own libraries and per-drawing objects, each nullptr until its
// subsystem fills it (only the dimension style library is built with the
// canvas, with its built-in styles). The canvas reads them through its typed
// getters and fills them through TCADCanvas::SetOwnedObject.
struct TCanvasOwnedObjects {
  TOwnedSlot<TCADTextStyleLibrary> TextStyleLibrary;
  TOwnedSlot<TCADDimStyleLibrary> DimStyleLibrary;
  TOwnedSlot<TLegendStyleLibrary> LegendStyleLibrary;
  TOwnedSlot<TMLeaderStyleLibrary> MLeaderStyleLibrary;
  TOwnedSlot<TMultilineStyleLibrary> MultilineStyleLibrary;
  TOwnedSlot<TTableStyleLibrary> TableStyleLibrary;
  TOwnedSlot<TSurfaceStyleLibrary> SurfaceStyleLibrary;
  TOwnedSlot<TAECPointStyleLibrary> PointStyleLibrary;
  // Also the alignment label style library.
  TOwnedSlot<TAlignmentStyleLibrary> AlignmentStyleLibrary;
  TOwnedSlot<TProfileStyleLibrary> ProfileStyleLibrary;
  TOwnedSlot<TCivilLabelStyleLibrary> CivilLabelStyleLibrary;
  TOwnedSlot<TTunnelSectionLineStyleLibrary> TunnelSectionLineStyleLibrary;
  TOwnedSlot<TAECCPCSectionSheetStyleLibrary> PCSectionSheetStyleLibrary;
  TOwnedSlot<TCorridorSectionStyleLibrary> CorridorSectionStyleLibrary;
  TOwnedSlot<TParcelStyleLibrary> ParcelStyleLibrary;
  TOwnedSlot<TDescriptionKeySetLibrary> DescriptionKeySets;
  TOwnedSlot<TAssemblyLibrary> AssemblyLibrary;
  TOwnedSlot<TGradingCriteriaLibrary> GradingCriteriaLibrary;
  TOwnedSlot<TGradingGroupLibrary> GradingGroupLibrary;
  TOwnedSlot<TCADScaleList> ScaleList;
  TOwnedSlot<TSurveyDatabase> SurveyDatabase;
  TOwnedSlot<TDroneSurveyLibrary> DroneSurvey;
  TOwnedSlot<TCivilSiteList> SiteList;
  TOwnedSlot<TCivilSettings> CivilSettings;
  TOwnedSlot<TViewCube> ViewCube;
  TOwnedSlot<TCADMaterialList> Materials;
  TOwnedSlot<TMapBackgroundLayer> MapLayer;

  TCanvasOwnedObjects() = default;
  ~TCanvasOwnedObjects() { Clear(); }
  TCanvasOwnedObjects(const TCanvasOwnedObjects&) = delete;
  TCanvasOwnedObjects& operator=(const TCanvasOwnedObjects&) = delete;

  // Frees every object, in the reverse order of the slots above: the view's
  // and the civil objects first, then the scale list, then the libraries
  // from the last to the text style library, so that an object is gone
  // before the libraries whose styles it may name. Each slot reads nullptr
  // while its object's destructor runs.
  void Clear() {
    MapLayer.reset();
    Materials.reset();
    ViewCube.reset();
    CivilSettings.reset();
    SiteList.reset();
    DroneSurvey.reset();
    SurveyDatabase.reset();
    ScaleList.reset();
    GradingGroupLibrary.reset();
    GradingCriteriaLibrary.reset();
    AssemblyLibrary.reset();
    DescriptionKeySets.reset();
    ParcelStyleLibrary.reset();
    CorridorSectionStyleLibrary.reset();
    PCSectionSheetStyleLibrary.reset();
    TunnelSectionLineStyleLibrary.reset();
    CivilLabelStyleLibrary.reset();
    ProfileStyleLibrary.reset();
    AlignmentStyleLibrary.reset();
    PointStyleLibrary.reset();
    SurfaceStyleLibrary.reset();
    TableStyleLibrary.reset();
    MultilineStyleLibrary.reset();
    MLeaderStyleLibrary.reset();
    LegendStyleLibrary.reset();
    DimStyleLibrary.reset();
    TextStyleLibrary.reset();
  }
};

}  // namespace velmo
