// The drawing's list of named annotation scales ("1:100": 1 paper unit to 100
// drawing units), from which the current annotation scale, viewport scales
// and the scales of annotative objects are picked. Entries keep their
// insertion order; the list does not force unique names (the commands check).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TCADScale {
  std::string Name;          // display name, for example "1:100"
  double PaperUnits = 1.0;   // the paper side of the ratio
  double DrawingUnits = 1.0;  // the drawing side of the ratio
  friend bool operator==(const TCADScale&, const TCADScale&) = default;
};

using TCADScaleArray = std::vector<TCADScale>;

// Raised by GetScale for an index outside the list:
// "Scale list index %d out of bounds (count=%d)".
class EScaleListIndex : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TCADScaleList {
 public:
  // The thirteen default scales.
  TCADScaleList();

  // Whether the drawing uses the named scale; set by the owner.
  std::function<bool(const std::string& Name)> OnScaleInUse;

  int Count() const { return static_cast<int>(Items.size()); }
  TCADScale GetScale(int Index) const;
  void Add(std::string_view Name, double PaperUnits, double DrawingUnits);
  // Nothing outside 0..Count-1.
  void Delete(int Index);
  void Clear() { Items.clear(); }
  // "1:1" .. "1:5000", each 1 paper unit to N drawing units.
  void ResetToDefaults();
  // The first entry of that name (ASCII case ignored); -1 when none.
  int IndexOf(std::string_view Name) const;
  // The first entry whose PaperUnits / DrawingUnits (0 for zero drawing
  // units) differs from Ratio by strictly less than Tolerance; -1 when none.
  int IndexOfRatio(double Ratio, double Tolerance) const;
  // DrawingUnits / PaperUnits (100 for "1:100") when both are above 0; 1 for
  // anything else, an index outside the list included.
  double GetScaleFactor(int Index) const;
  // OnScaleInUse for the entry's name; False outside the list or unset.
  bool IsScaleInUse(int Index) const;
  // A copy of every entry, and the whole list replaced.
  const TCADScaleArray& GetAll() const { return Items; }
  void SetAll(const TCADScaleArray& AItems) { Items = AItems; }

 private:
  TCADScaleArray Items;
};
