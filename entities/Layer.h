// Layers of a drawing.
//
// A drawing's layers are TLayer objects held by the drawing variables in a
// TFPGObjectList<TLayer>. Entities refer to one layer each and resolve ByLayer
// colour, linetype, lineweight and transparency through it; they draw named
// linetypes through the drawing's linetype list (render/Linetype.h). The
// module also holds the two conversions between transparency percentages
// (layers) and opacity bytes (fills).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "render/Linetype.h"

class TDrawObject;

// Creating, destroying or renaming a layer increments LayerChangeCount of
// the process settings' generation counters (core/ProcessSettings.h).
// Readers that cache anything derived from layer names compare it with the
// value they last saw.

// ===========================================================================
// TLayer
// ===========================================================================

class TLayer {
 public:
  // A white, solid, on, thawed, unlocked, printable layer with the default
  // lineweight (-3), transparency 0 and plot style "Normal". Increments
  // LayerChangeCount.
  explicit TLayer(std::string_view AName);
  // Increments LayerChangeCount. The member entities are not touched (the
  // drawing moves or removes them first); should any still be listed, they
  // forget that they were.
  ~TLayer();
  TLayer(const TLayer&) = delete;
  TLayer& operator=(const TLayer&) = delete;

  // Fields in declared order (native attribute names in brackets).
  std::string Name;                  // ("name")
  std::int32_t Color = 0xFFFFFF;     // RGB, red in the low byte ("color")
  TLineType LineType = ltSolid;      // built-in linetype ("lineType")
  std::int32_t Lineweight = -3;      // 1/100 mm; -3 Default ("lineWidth")
  bool Visible = true;               // the layer is on ("visible")
  bool Frozen = false;               // ("frozen")
  bool Locked = false;               // ("locked")
  bool Printable = true;             // plotted ("printable")
  bool NewVpFrozen = false;          // frozen in new layout viewports ("newVpFrozen")
  std::int32_t Transparency = 0;     // percent, kept within 0..90 ("transparency")
  std::string PlotStyle = "Normal";  // ("plotStyle")
  std::string Description;           // ("description")
  std::string CustomLinetype;        // linetype list name; overrides LineType when set ("customLt")
  std::string Material;              // ("material")
  bool Unreconciled = false;         // ("unreconciled")
  // The entities on this layer; the list is the layer's, the entities are not.
  // The order of the list means nothing. Change it only through AddMember and
  // RemoveMember: each member records its position in the list
  // (TDrawObject::MemberIndex), which makes both operations take constant
  // time.
  TFPGObjectList<TDrawObject> Members{false};

  // Nothing when S equals Name (case-sensitive); otherwise stores it and
  // increments LayerChangeCount.
  void SetName(std::string_view S);
  void SetOn(bool B) { Visible = B; }
  void SetFrozen(bool B) { Frozen = B; }
  void SetLocked(bool B) { Locked = B; }
  // Stores P clamped to 0..90.
  void SetTransparency(std::int32_t P);
  // Visible and not Frozen.
  bool IsVisible() const { return Visible && !Frozen; }
  // Adds E unless it is nullptr or already a member. An entity is listed by
  // one layer only: a member of another layer leaves that layer's list first.
  void AddMember(TDrawObject* E);
  // Removes E when it is a member; nullptr is ignored. The last member takes
  // the freed position.
  void RemoveMember(TDrawObject* E);
  // E is in Members.
  bool HasMember(const TDrawObject* E) const;
  // A new layer named Name + " Copy" with the colour, linetype, lineweight,
  // flags, transparency, plot style, description and material copied; the
  // custom linetype, Unreconciled and the members are not copied.
  std::unique_ptr<TLayer> Clone() const;
};

// ===========================================================================
// Transparency conversions
// ===========================================================================

// Percentage (clamped to 0..90) to opacity byte: trunc((1 - P/100) * 255).
std::uint8_t TransparencyToAlpha(std::int32_t P);
// Opacity byte to percentage: round((255 - A) * 100 / 255), ties to even,
// clamped to 0..90.
std::int32_t AlphaToTransparency(std::uint8_t A);
