// User coordinate systems: the frame record that every conversion between
// UCS and world coordinates uses, the pure frame functions that build,
// compare, rotate and apply frames, the per-drawing UCS state (the current
// UCS with a short history of earlier ones) and the per-drawing table of
// named UCSs.
//
// A frame is right-handed: Z = X cross Y. The builders keep the axes unit
// length and mutually perpendicular; the record itself does not enforce it.
// Nothing here draws, prompts or records undo steps: the drawing wraps every
// change of its current UCS in an undo record of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "core/ObjectList.h"

// A user coordinate system. Default-constructed it is the world frame.
struct TUcsFrame {
  TPoint3D Origin;                 // origin in world coordinates
  TPoint3D XAxis{1.0, 0.0, 0.0};  // unit X direction in world coordinates
  TPoint3D YAxis{0.0, 1.0, 0.0};  // unit Y direction
  TPoint3D ZAxis{0.0, 0.0, 1.0};  // unit Z direction (X cross Y)
  std::string Name;                // empty for an unnamed UCS
  // Orthographic kind: 0 none, 1 Top, 2 Bottom, 3 Front, 4 Back, 5 Left,
  // 6 Right.
  std::int32_t Ortho = 0;
};

// The frame and angle conventions typed coordinates are read in.
struct TCoordInputContext {
  TUcsFrame Ucs;               // UCS of the typed coordinates
  double AngBase = 0.0;        // ANGBASE, degrees
  std::int32_t AngDir = 0;     // ANGDIR: 1 = angles run clockwise
  std::int32_t AUnits = 0;     // AUNITS: 0 decimal degrees, 4 surveyor's units, ...
};

// ---------------------------------------------------------------------------
// Frame functions. Out parameters are written in full, name and kind
// included.
// ---------------------------------------------------------------------------

void InitWorldUcsFrame(TUcsFrame& F);
// Origin and axes match the world values componentwise within 1e-12
// (inclusive); name and kind are ignored.
bool IsWorldUcsFrame(const TUcsFrame& F);
// ZAxis matches (0, 0, 1) componentwise within 1e-9: the UCS XY plane is
// parallel to the world XY plane.
bool IsPlanUcsFrame(const TUcsFrame& F);
// Origin and axes match componentwise within 1e-12; names and kinds ignored.
bool SameUcsFrame(const TUcsFrame& A, const TUcsFrame& B);

// V.X * XAxis + V.Y * YAxis + V.Z * ZAxis (no origin).
void UcsDirToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V);
// (V . XAxis, V . YAxis, V . ZAxis) (no origin).
void WorldDirToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& V);
void UcsToWorld(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P);
void WorldToUcs(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P);

// atan2(XAxis.Y, XAxis.X), radians in (-pi, pi].
double UcsFrameXAngle(const TUcsFrame& F);
// The horizontal direction of new dimensions, degrees in [0, 360): 0 for an
// X axis at 0 (within 1e-12), -a for a negative angle a, else 360 - a.
double UcsHorizontalDirection(const TUcsFrame& F);

// The world frame moved to Origin and turned by Angle (radians) about Z;
// unnamed, kind 0.
void MakeRotatedUcsFrame(TUcsFrame& F, const TPoint3D& Origin, double Angle);
// Src turned about its own Z axis: X := normalise(X cos + Y sin),
// Y := normalise(Z x X). Name cleared, kind kept.
void RotateUcsFrameAboutZ(TUcsFrame& F, const TUcsFrame& Src, double Angle);
// Src turned about its X axis (Axis 0) or its Y axis (any other value). Name
// cleared, kind 0.
void RotateUcsFrameAboutAxis(TUcsFrame& F, const TUcsFrame& Src, std::int32_t Axis, double Angle);
// Src moved to NewOrigin with its X axis towards XPoint (projected into Src's
// XY plane); Z kept. False (F = copy of Src) when that direction vanishes.
bool MakeUcsFrameByXPoint(const TUcsFrame& Src, const TPoint3D& NewOrigin, const TPoint3D& XPoint,
                          TUcsFrame& F);
// The frame at Origin with X towards XPoint and YPoint on its positive Y
// side. False (F = world frame) for coincident or collinear points.
bool MakeUcsFrameFrom3Points(const TPoint3D& Origin, const TPoint3D& XPoint, const TPoint3D& YPoint,
                             TUcsFrame& F);
// As MakeUcsFrameFrom3Points with XDir and YDir taken as directions.
bool MakeUcsFrame(const TPoint3D& Origin, const TPoint3D& XDir, const TPoint3D& YDir, TUcsFrame& F);
// The frame at Origin whose axes the arbitrary-axis rule gives for ZDir.
// False (F = world frame) for a vanishing ZDir.
bool MakeUcsFrameFromZAxis(const TPoint3D& Origin, const TPoint3D& ZDir, TUcsFrame& F);
// One of the six orthographic frames (Kind 1 Top ... 6 Right; any other
// value Top) in the axes of Base, its origin moved Depth along the new Z.
void MakeOrthoUcsFrame(TUcsFrame& F, const TUcsFrame& Base, std::int32_t Kind, double Depth);
// The snap and grid frame: Src turned by Angle about its Z axis with its
// origin at the UCS point (Base.X, Base.Y, 0); name and kind of Src kept.
void MakeSnapUcsFrame(TUcsFrame& F, const TUcsFrame& Src, const TPoint2D& Base, double Angle);
// Where the line through P along Dir meets F's XY plane lifted by Elevation
// along F.ZAxis; the perpendicular foot of P on that plane when Dir is
// nearly parallel to it (|Dir . ZAxis| < 0.001).
void ProjectToUcsPlane(TPoint3D& R, const TUcsFrame& F, const TPoint3D& P, const TPoint3D& Dir,
                       double Elevation);

// World frame, AngBase 0, AngDir 0, AUnits 0.
void InitCoordInputContext(TCoordInputContext& C);

// ---------------------------------------------------------------------------
// UCS state: the current UCS and up to 10 earlier ones
// ---------------------------------------------------------------------------

struct TUcsState {
  static constexpr int MaxHistory = 10;

  // World frame current, empty history, no OnChange.
  TUcsState() = default;
  TUcsState(const TUcsState&) = delete;
  TUcsState& operator=(const TUcsState&) = delete;

  TUcsFrame Current;
  std::array<TUcsFrame, MaxHistory> History;  // slot 0 oldest
  std::int32_t HistoryCount = 0;              // valid history slots, 0..10
  std::function<void(TUcsState* Sender)> OnChange;

  // With PushHistory the current frame goes onto the history (the oldest is
  // dropped beyond 10); F becomes current even when unchanged; OnChange.
  void SetCurrent(const TUcsFrame& F, bool PushHistory);
  // The most recent history frame becomes current; OnChange. False (nothing
  // changes, no event) when the history is empty.
  bool PopPrevious();
  // Index 0 is the most recently pushed frame; the world frame outside
  // 0..HistoryCount-1.
  void GetHistoryFrame(TUcsFrame& F, int Index) const;
  // Empties the history (no event).
  void ClearHistory() { HistoryCount = 0; }
  // Current frame and history copied; OnChange neither copied nor fired.
  void Assign(const TUcsState& Source);
};

// ---------------------------------------------------------------------------
// Named UCS table
// ---------------------------------------------------------------------------

class TUcsTableEntry {
 public:
  // Every field zero or empty, the frame axes included; SaveFrame or Assign
  // gives the entry its frame and name.
  TUcsTableEntry();

  TUcsFrame Frame;         // Frame.Name is the entry's name, Frame.Ortho its kind
  double Elevation = 0.0;  // UCS elevation of DXF and DWG
  std::int32_t Flags = 0;  // symbol-table flags as read
  std::string Handle;      // the record's handle as read
};

// The drawing's named UCSs in insertion order. Names are unique under
// case-insensitive comparison of trimmed names.
class TUcsTable {
 public:
  TUcsTable() = default;
  TUcsTable(const TUcsTable&) = delete;
  TUcsTable& operator=(const TUcsTable&) = delete;

  int Count() const { return Items.Count(); }
  // Raises the list index error outside 0..Count-1.
  TUcsTableEntry* GetItem(int Index) const { return Items.Get(Index); }

  // The trimmed name is not empty, at most 255 characters, not "WORLD" in any
  // letter case, and holds none of < > / \ " : ; ? * | , = `.
  static bool IsValidName(std::string_view Name);
  // The first entry whose name equals the trimmed Name ignoring ASCII case;
  // -1 when none.
  int IndexOf(std::string_view Name) const;
  // The entry's frame (its stored name and kind) and true; the world frame
  // and false when the name is not in the table.
  bool TryGetFrame(std::string_view Name, TUcsFrame& F) const;
  // Stores F's origin, axes and kind under Name: a new entry named with the
  // trimmed Name, or the existing entry (whose spelling, elevation, flags and
  // handle stay). False for an invalid name.
  bool SaveFrame(std::string_view Name, const TUcsFrame& F);
  // Removes and frees the entry; false when there is none.
  bool Delete(std::string_view Name);
  // False when OldName is not found, NewName is invalid or names another
  // entry; a change of letter case only is allowed.
  bool Rename(std::string_view OldName, std::string_view NewName);
  void Clear() { Items.Clear(); }
  // A copy of every entry of Source in order (frame, elevation, flags,
  // handle).
  void Assign(const TUcsTable& Source);

 private:
  TFPGObjectList<TUcsTableEntry> Items{true};
};
