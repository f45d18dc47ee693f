// Four named tables of a drawing, held by its drawing variables: object
// groups, layer states, named views and viewport configurations, with the
// conversions between a named view and the VIEW record of DXF.
//
// Groups and layer states belong to one drawing; the named views and the
// viewport configurations are shared along the drawing variables' Parent
// chain (the root's lists are the ones in use). Names of groups, layer
// states, views and configurations are compared ignoring ASCII letter case.
// Lookups answer -1, nullptr or false for a missing name; index operations
// ignore indexes outside the table; nothing here raises.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "entities/Layer.h"

class TDXFWriter;
class TCADGroupList;

// ===========================================================================
// Object groups
// ===========================================================================

// A named set of entities, recorded as entity handles (native attribute and
// element names in brackets).
class TCADGroup {
 public:
  // Selectable, not unnamed, no description, no members, no owner.
  explicit TCADGroup(std::string_view AName);
  TCADGroup(const TCADGroup&) = delete;
  TCADGroup& operator=(const TCADGroup&) = delete;

  // Fields in declared order.
  TCADGroupList* Owner = nullptr;  // the list the group belongs to; not owned
  std::string Name;                // ("name")
  std::string Description;         // ("description")
  bool Selectable = true;          // selecting one member selects the group ("selectable")
  bool Unnamed = false;            // an anonymous group ("unnamed")
  // Member entity handles in the order added, each once (compared ignoring
  // case) ("Member" elements with "handle").
  std::vector<std::string> Members;

  int MemberCount() const { return static_cast<int>(Members.size()); }
  // The handle at Index; empty outside 0..MemberCount-1.
  std::string GetMemberHandle(int Index) const;
  // True when Handle is a member (ignoring case).
  bool HasMember(std::string_view Handle) const;
  // Appends Handle unless it is empty or already a member; then Changed.
  void AddMember(std::string_view Handle);
  // Removes the member at Index (nothing outside the list); then Changed.
  void DeleteMember(int Index);
  // Removes every member; then Changed.
  void ClearMembers();
  // Copies the name, description, Selectable, Unnamed and the members; then
  // Changed. The owner stays.
  void Assign(const TCADGroup& Source);
  // Drops the owner's handle index, to be rebuilt on demand.
  void Changed();
};

// The drawing's groups in creation order, owned, with a lazily built index
// from member handle to group.
class TCADGroupList {
 public:
  TCADGroupList() = default;
  ~TCADGroupList();
  TCADGroupList(const TCADGroupList&) = delete;
  TCADGroupList& operator=(const TCADGroupList&) = delete;

  // Member handle (ignoring case, duplicates kept) -> its group.
  using THandleIndex = std::multimap<std::string, TCADGroup*, velmo::NameLessIgnoreCase>;

  TFPGObjectList<TCADGroup> Items{true};
  // Built by GetGroupsOfHandle when missing; dropped by every change of a
  // group or of the list.
  std::unique_ptr<THandleIndex> HandleIndex;

  int Count() const { return Items.Count(); }
  // nullptr outside 0..Count-1.
  TCADGroup* Get(int Index) const;
  // A new group with this list as owner, appended (no check for a duplicate
  // name); the handle index is dropped.
  TCADGroup* Add(std::string_view Name);
  // Frees the group at Index and removes it; nothing outside the list.
  void Delete(int Index);
  // Frees every group.
  void Clear();
  // Case-insensitive; -1 when absent.
  int IndexOf(std::string_view Name) const;
  TCADGroup* Find(std::string_view Name) const;
  // Clear, then a copy of each source group in order.
  void Assign(const TCADGroupList& Source);
  // "*A" followed by one more than the largest N among the groups named "*A"
  // or "*a" followed by N (a name that does not read as an integer counts
  // as 0).
  std::string NextAnonymousName() const;
  // Every group that has Handle as a member (ignoring case), each once, in
  // list order. Result is emptied first.
  void GetGroupsOfHandle(std::string_view Handle, std::vector<TCADGroup*>& Result);
  // Drops the handle index.
  void DropHandleIndex() { HandleIndex.reset(); }
};

// ===========================================================================
// Layer states
// ===========================================================================

// The saved properties of one layer (native attribute names in brackets).
struct TCADLayerStateLayer {
  std::string Name;             // ("name")
  std::string CustomLinetype;   // named linetype ("customLt", written when not empty)
  std::string PlotStyle;        // ("plotStyle")
  std::int32_t Color = 0;       // layer colour ("color")
  TLineType LineType = ltByLayer;  // built-in linetype ("lineType")
  std::int32_t Lineweight = 0;  // ("lineWidth")
  std::int32_t Transparency = 0;  // percent ("transparency")
  bool Visible = false;         // layer on ("visible")
  bool Frozen = false;          // ("frozen")
  bool Locked = false;          // ("locked")
  bool Printable = false;       // ("printable")
  bool NewVpFrozen = false;     // ("newVpFrozen", written only when true)
  friend bool operator==(const TCADLayerStateLayer&, const TCADLayerStateLayer&) = default;
};
using TCADLayerStateLayers = std::vector<TCADLayerStateLayer>;

// A saved snapshot of the layers' properties and of the current layer.
class TCADLayerState {
 public:
  // Mask 0xFFFF, everything else empty.
  explicit TCADLayerState(std::string_view AName);
  TCADLayerState(const TCADLayerState&) = delete;
  TCADLayerState& operator=(const TCADLayerState&) = delete;

  std::string Name;
  std::string Description;
  std::string CurrentLayer;     // name of the current layer when saved
  std::int32_t Mask = 0xFFFF;   // which properties the state restores
  TCADLayerStateLayers Layers;

  // Name, description, current layer, mask and a copy of the layers.
  void Assign(const TCADLayerState& Source);
  // Case-insensitive; -1 when absent.
  int IndexOfLayer(std::string_view Name) const;
};

// The drawing's layer states in creation order, owned.
class TCADLayerStateList {
 public:
  TCADLayerStateList() = default;
  TCADLayerStateList(const TCADLayerStateList&) = delete;
  TCADLayerStateList& operator=(const TCADLayerStateList&) = delete;

  TFPGObjectList<TCADLayerState> Items{true};

  int Count() const { return Items.Count(); }
  // nullptr outside 0..Count-1.
  TCADLayerState* Get(int Index) const;
  // Appended; no check for a duplicate name.
  TCADLayerState* Add(std::string_view Name);
  // Frees the state at Index; nothing outside the list.
  void Delete(int Index);
  void Clear();
  // Case-insensitive; -1 when absent.
  int IndexOf(std::string_view Name) const;
  TCADLayerState* Find(std::string_view Name) const;
  // Clear, then a copy of each source state in order.
  void Assign(const TCADLayerStateList& Source);
};

// ===========================================================================
// Named views
// ===========================================================================

// Per-layer visibility saved with a view (native attribute names in brackets).
struct TCADViewLayer {
  std::string Name;        // ("name")
  bool Visible = false;    // ("visible")
  bool Frozen = false;     // ("frozen")
  bool Locked = false;     // ("locked")
  bool Printable = false;  // ("printable")
  friend bool operator==(const TCADViewLayer&, const TCADViewLayer&) = default;
};
using TCADViewLayers = std::vector<TCADViewLayer>;

// A saved view. The Has... flags say which optional groups are valid. A
// default record is zeroed (native attribute names in brackets).
struct TCADNamedView {
  std::string Name;              // ("name")
  std::string Category;          // ("category", written when not empty)
  double CenterX = 0.0;          // view centre in the view plane ("centerX")
  double CenterY = 0.0;          // ("centerY")
  double Width = 0.0;            // view size ("width")
  double Height = 0.0;           // ("height")
  double Twist = 0.0;            // radians ("twist")
  bool PaperSpace = false;       // ("paperSpace")
  bool HasUcs = false;           // the UCS fields are valid
  TPoint3D UcsOrigin;            // ("ucsOriginX", "ucsOriginY", "ucsOriginZ")
  TPoint3D UcsXAxis;             // ("ucsXAxisX", "ucsXAxisY", "ucsXAxisZ")
  TPoint3D UcsYAxis;             // ("ucsYAxisX", "ucsYAxisY", "ucsYAxisZ")
  double UcsElevation = 0.0;     // ("ucsElevation")
  std::int32_t UcsOrthoType = 0;  // ("ucsOrthoType")
  bool HasCamera = false;        // the camera fields are valid
  double CamAzimuth = 0.0;       // degrees ("camAzimuth")
  double CamElevation = 0.0;     // degrees ("camElevation")
  TPoint3D CamTarget;            // ("camTargetX", "camTargetY", "camTargetZ")
  bool Perspective = false;      // ("perspective", written only when true)
  double LensLength = 0.0;       // ("lensLength", written when above 0)
  bool HasVisualStyle = false;   // VisualStyle is valid
  std::int32_t VisualStyle = 0;  // visual style code ("visualStyle")
  bool HasLayerSnapshot = false;  // ("layerSnapshot")
  TCADViewLayers LayerSnapshot;  // ("Layer" elements)
  bool HasLiveSection = false;   // LiveSection is valid
  std::string LiveSection;       // name of a live section object ("liveSection")
  friend bool operator==(const TCADNamedView&, const TCADNamedView&) = default;
};
using TCADNamedViewArray = std::vector<TCADNamedView>;

class TCADNamedViewList {
 public:
  TCADNamedViewArray Views;

  int Count() const { return static_cast<int>(Views.size()); }
  // A copy of the view at Index; outside 0..Count-1 a zeroed record and
  // false.
  bool GetView(int Index, TCADNamedView& View) const;
  void GetAll(TCADNamedViewArray& AViews) const { AViews = Views; }
  void SetAll(const TCADNamedViewArray& AViews) { Views = AViews; }
  void Clear() { Views.clear(); }
  // Case-insensitive; -1 when absent.
  int IndexOf(std::string_view Name) const;
  // Overwrites the view of the same name (taking the new name's case) or
  // appends; returns the index.
  int AddOrReplace(const TCADNamedView& View);
  // A zeroed record with these fields, stored by AddOrReplace.
  int Add(std::string_view Name, bool PaperSpace, double CenterX, double CenterY, double Width, double Height,
          double Twist);
  // Nothing outside 0..Count-1; later views move up by one.
  void Delete(int Index);
  // False when the view does not exist.
  bool SetCategory(std::string_view Name, std::string_view Category);
  // Sets HasUcs and the UCS fields.
  bool SetViewUcs(std::string_view Name, const TPoint3D& Origin, const TPoint3D& XAxis, const TPoint3D& YAxis,
                  std::int32_t OrthoType, double Elevation);
  // From DXF VIEW data: view direction, target and view centre in the view
  // plane. Stores the lens length and perspective flag; for a direction that
  // is not zero and not a plan view looking down, sets the camera angles and
  // the target (moved by the centre along the twisted view axes), and the
  // view's centre becomes the target's X and Y.
  bool SetViewCamera(std::string_view Name, const TPoint3D& Direction, const TPoint3D& Target, double CenterX,
                     double CenterY, double LensLength, bool Perspective);
  // HasVisualStyle and VisualStyle from a DXF render mode.
  bool SetViewRenderMode(std::string_view Name, std::int32_t RenderMode);

 private:
  TCADNamedView* FindView(std::string_view Name);
};

// ===========================================================================
// Viewport configurations
// ===========================================================================

// One model-space view tile: its corners and its view (native attribute
// names "x1", "y1", "x2", "y2", "centerX", "centerY", "height", "twist").
struct TCADVPortTile {
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  double CenterX = 0.0;
  double CenterY = 0.0;
  double Height = 0.0;
  double Twist = 0.0;
  friend bool operator==(const TCADVPortTile&, const TCADVPortTile&) = default;
};
using TCADVPortTiles = std::vector<TCADVPortTile>;

struct TCADVPortConfig {
  std::string Name;
  TCADVPortTiles Tiles;
  friend bool operator==(const TCADVPortConfig&, const TCADVPortConfig&) = default;
};
using TCADVPortConfigArray = std::vector<TCADVPortConfig>;

class TCADVPortConfigList {
 public:
  TCADVPortConfigArray Configs;

  int Count() const { return static_cast<int>(Configs.size()); }
  // A copy of the configuration at Index; outside 0..Count-1 an empty record
  // and false.
  bool GetConfig(int Index, TCADVPortConfig& Config) const;
  void GetAll(TCADVPortConfigArray& AConfigs) const { AConfigs = Configs; }
  void SetAll(const TCADVPortConfigArray& AConfigs) { Configs = AConfigs; }
  void Clear() { Configs.clear(); }
  // Case-insensitive; -1 when absent.
  int IndexOf(std::string_view Name) const;
  // Replaces the configuration of the same name or appends; stores the name
  // and a copy of the tiles; returns the index.
  int Add(std::string_view Name, const TCADVPortTiles& Tiles);
  // Nothing outside 0..Count-1.
  void Delete(int Index);
};

// ===========================================================================
// DXF VIEW conversions
// ===========================================================================

// The view direction of camera angles in degrees:
// (sin A * cos E, -cos A * cos E, sin E).
TPoint3D CameraDirection(double AzimuthDeg, double ElevationDeg);
// The camera angles of a view direction, degrees; azimuth in [0, 360).
// A zero direction gives azimuth 0 and elevation 90.
void DirectionToAzimuthElevation(const TPoint3D& Direction, double& AzimuthDeg, double& ElevationDeg);
// Visual style code -> DXF render mode (0 for unknown codes).
std::int32_t VisualStyleToRenderMode(std::int32_t VisualStyle);
// DXF render mode -> visual style code (-1 for modes without one).
std::int32_t RenderModeToVisualStyle(std::int32_t RenderMode);
// With camera data: the camera direction, the camera target and centre
// (0, 0); otherwise direction (0, 0, 1), target at the origin and the view's
// own centre. RenderMode from the visual style when there is one, else 0.
void GetViewDxfData(const TCADNamedView& View, TPoint3D& Direction, TPoint3D& Target, double& CenterX,
                    double& CenterY, std::int32_t& RenderMode);
// The body of a VIEW record after its name, flags and group 40: centre,
// width, direction, target, lens length, clipping, twist, perspective and
// (unless OmitRenderMode) render mode.
void WriteViewDxfBody(TDXFWriter& W, const TCADNamedView& View, bool OmitRenderMode);
