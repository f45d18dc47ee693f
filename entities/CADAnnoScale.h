// Annotative scale representations: the container an annotative entity
// (text, dimension, block reference, hatch, ...) keeps with one
// representation per annotation scale, each with its own size and placement,
// and its one-line text form (used by the entity snapshot and by the native
// drawing format's "anno" attribute).
//
// What a representation stores is decided by the entity class through its
// GetAnnoSize / SetAnnoSize / SaveAnnoState / RestoreAnnoState operations;
// the entity operations that switch, add and remove representations live on
// TDrawObject.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

struct TAnnoRep {
  std::string ScaleName;     // annotation scale name, for example "1:50"
  double ScaleFactor = 0.0;  // the representation's size is SizeRatio * ScaleFactor
  bool Primary = false;      // the representation the entity was made annotative with
  TPoint3D Position;         // first placement point
  TPoint3D SecondPoint;      // second placement point (a text's alignment point, ...)
  double Rotation = 0.0;     // degrees
  double Size = 0.0;         // text height, block scale, ...
  std::string Extra;         // class-specific data
  friend bool operator==(const TAnnoRep&, const TAnnoRep&) = default;
};

using TAnnoRepArray = std::vector<TAnnoRep>;

// Raised by GetRep and SetRep for a bad index:
// "Annotation representation %d out of range".
class EAnnoScale : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TAnnoReps {
 public:
  // Empty, Current 0, SizeRatio 0.
  TAnnoReps() = default;

  TAnnoRepArray Reps;
  // Index of the representation the entity currently shows.
  std::int32_t Current = 0;
  // The entity's size per unit of scale factor (its size at factor 1).
  double SizeRatio = 0.0;

  int Count() const { return static_cast<int>(Reps.size()); }
  // A copy; EAnnoScale when Index is outside 0..Count-1.
  TAnnoRep GetRep(int Index) const;
  // EAnnoScale when Index is outside 0..Count-1.
  void SetRep(int Index, const TAnnoRep& Rep);
  // Ignored when out of range.
  void SetCurrent(int Index);
  // The first representation whose ScaleName equals Name ignoring ASCII
  // case; -1 when none.
  int IndexOf(std::string_view Name) const;
  // -1 for an empty list; Current for an empty name; otherwise IndexOf(Name),
  // falling back to Current when that is -1 and FallBackToCurrent is set.
  int IndexForView(std::string_view Name, bool FallBackToCurrent) const;
  // The index of the representation named Name when there is one (unchanged).
  // Otherwise appends a copy of Template named Name with ScaleFactor Factor,
  // not primary, no extra data, its Size scaled by Factor / Template's factor
  // when both factors are above 0; returns the new index.
  int AddRep(std::string_view Name, const TAnnoRep& Template, double Factor);
  // Ignored when out of range. Later representations move down; Current
  // follows its representation, becomes 0 when it was the one deleted, and 0
  // when it is past the end.
  void Delete(int Index);
  // Deletes the representation named Name and gives true, unless there is
  // none or it is the last one left.
  bool RemoveScale(std::string_view Name);
  // Every representation except Current: Position and SecondPoint through M,
  // AngleDelta (degrees) added to Rotation.
  void TransformOthers(const TMatrix& M, double AngleDelta);
  // Copies Position, SecondPoint and Rotation of representation Index to all
  // others; ignored when out of range.
  void SyncPlacement(int Index);
  // Renames the representation found by IndexOf(OldName); false when none.
  bool RenameScale(std::string_view OldName, std::string_view NewName);
  // Copies the representations, Current and SizeRatio.
  void Assign(const TAnnoReps& Source);
  std::unique_ptr<TAnnoReps> Clone() const;
  // The scale names joined with ", ".
  std::string ScaleNames() const;

  // One line: SizeRatio "|" Current, then per representation "|" and twelve
  // ";"-separated fields (name; factor; primary 1/0; position X; Y; Z;
  // second point X; Y; Z; rotation; size; extra). Numbers in general form
  // with 17 significant digits; "%", ";" and "|" in the name and the extra
  // data are escaped as "%25", "%3B" and "%7C".
  std::string ToText() const;
  // The list of a text form; nullptr for an empty text, fewer than three
  // "|"-pieces, or no valid representation. Pieces without exactly twelve
  // fields are skipped, numbers that do not read give 0, and a Current out of
  // range gives 0.
  static std::unique_ptr<TAnnoReps> FromText(std::string_view S);
};

// A copy of Rep with the scale factor Scale (stored as given); every other
// field copied as it is.
TAnnoRep AnnoRepWithScale(const TAnnoRep& Rep, double Scale);
// A and B agree within a relative tolerance of 1e-9 of the larger
// magnitude (no absolute floor: nothing but 0 agrees with 0); False for NaN.
bool SameRelative(double A, double B);
