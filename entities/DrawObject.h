// TDrawObject: the base class of every drawing entity.
//
// An entity owns its vertex array and bounding box and the attributes every
// entity shares (layer, colour, linetype, linetype scale, lineweight,
// thickness, handle, name, description, XData, inline fill, annotative
// representations, dependency links). The canvas, the commands, the readers and
// writers and the renderers treat all entities alike through its virtual
// operations. An entity belongs to one drawing (TCADCanvas), which owns it.
//
// Implementation files: DrawObject.cpp (attributes, vertices, XData,
// dependencies, transforms), DrawObjectDisplay.cpp (painting, effective
// styles, pick cache, fill), DrawObjectAnno.cpp (annotative representations)
// and DrawObjectStream.cpp (the binary snapshot); the fill cache is declared
// in the private header DrawObjectFillCache.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Colors.h"
#include "core/Geometry.h"
#include "core/ObjectList.h"
#include "entities/EntityOwner.h"
#include "render/CADRenderContext.h"

class TLayer;
class TLinetypeList;
class TLinetypeEntry;
class TDXFWriter;
class TStream;
class TAnnoReps;
struct TAnnoRep;
class THatchPatternDef;
class TDrawObject;
class TDrawPickCache;


// Ordered entity references, owning or not as created.
using TDrawObjectList = TFPGObjectList<TDrawObject>;
// Entities handed to the caller, who owns them (the result of Explode).
using TDrawObjectArray = std::vector<std::unique_ptr<TDrawObject>>;

// The canvas's pick visitor: answers whether the segment A-B (drawing units)
// is hit.
using TPickVisitor = bool (*)(void* Ctx, const TPoint3D& A, const TPoint3D& B);
// A point mapping of TransformPoints (coordinate transformations pass their
// projection through it).
using TPointMapProc = TPoint3D (*)(void* Ctx, const TPoint3D& P);

// --- Interfaces; a reference through them never owns the entity ------------

class IEntityDrawing {
 public:
  virtual void Paint(TCADRenderContext& RC, const TViewportParams& View) = 0;
  virtual void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) = 0;

 protected:
  ~IEntityDrawing() = default;
};

// The interfaces form one chain, so that an entity carries one virtual table
// pointer for all three.
class IEntitySelection : public IEntityDrawing {
 public:
  virtual bool IsSelected() const = 0;
  virtual void SetSelected(bool Value) = 0;
  // False while the entity is hidden for the view's annotation scale.
  virtual bool HitTestInside(const TPoint& ScreenPt) = 0;
  virtual void DrawGrips(TCADRenderContext& RC) = 0;

 protected:
  ~IEntitySelection() = default;
};

class IEntityTransform : public IEntitySelection {
 public:
  virtual void Move(const TPoint3D& Delta) = 0;
  virtual void Rotate(const TPoint3D& Base, double Angle) = 0;
  virtual void Scale(const TPoint3D& Base, double Factor) = 0;
  virtual void Transform(const TMatrix& M) = 0;

 protected:
  ~IEntityTransform() = default;
};

class TDrawObject : public IEntityTransform {
 public:
  // The virtual constructor: the defaults of every entity.
  explicit TDrawObject(IEntityOwner* AOwner);
  virtual ~TDrawObject();
  TDrawObject(const TDrawObject&) = delete;
  TDrawObject& operator=(const TDrawObject&) = delete;

  // --- Fields ---------------------------------------------------------------
  // The fields that passes over every entity of a large drawing read (the
  // spatial index's build and queries, area selection, bulk removal, layer
  // membership) come first, together, so that such a pass touches one or
  // two cache lines of each entity instead of one line per field scattered
  // over the whole object; the selection flags sit next to the virtual table
  // pointers that SetSelected reads. The others follow in their usual order.
  // What most entities never use lives in the record of rarely used fields
  // (TExtra, below), so that a plain line costs little memory.
  bool Selected = false;
  bool Hidden = false;                   // hidden by object isolation
  bool AnnoHidden = false;
  bool InExtents = true;
  std::int32_t Color = ColorByLayer;     // red + green*256 + blue*65536, or a marker
  TBoundingBox Bounds;                   // empty after construction
  std::int32_t QueryStamp = 0;           // last spatial-index query that reported it
  std::int32_t MemberIndex = -1;         // position in MemberLayer's member list, -1 when none
  TLayer* Layer = nullptr;               // not owned; the layer lists the entity
  // Kept by TLayer::AddMember and RemoveMember: the layer whose member list
  // holds this entity (nullptr when none) and the position there
  // (MemberIndex, above).
  TLayer* MemberLayer = nullptr;
  std::int32_t ScratchMark = 0;          // bulk operations mark entities here, then reset it
  TLineType LineType = ltByLayer;
  IEntityOwner* Owner = nullptr;         // the drawing (not owned)
  std::string Handle;                    // hexadecimal, unique in the drawing
  std::int32_t Lineweight = -1;          // 1/100 mm; -1 ByLayer, -2 ByBlock, -3 Default
  std::int32_t ModCount = 0;
  double LinetypeScale = 1.0;            // kept within [0.0001, 1e9]
  TPoint3DArray Points;
  std::int32_t ChangeStamp = 0;
  TPointStyle PointStyle = psCrossCircle;
  double PointSize = 0.15;

  // The rarely used fields: name, description, tag, provider, custom
  // linetype, DXF owner handle, XData (with the hyperlink), dependency
  // links, annotative representations, thickness, the block reference
  // drawing the entity, the object matrix, the inline fill and the caches.
  struct TExtra;
  // The entity's record of rarely used fields, or a shared record of their
  // defaults when it has none: for reading.
  const TExtra& Extra() const;
  // The entity's own record, made on first use: for writing. A reader that
  // would store a default leaves the record unmade.
  TExtra& EditExtra();
  bool HasExtra() const { return Extra_ != nullptr; }
  // Stores Value in Field of the record; an entity without a record makes
  // one only when Value differs from the field's default (for readers,
  // which set every attribute).
  template <class T, class V>
  void SetExtra(T TExtra::*Field, V&& Value) {
    if (!Extra_ && Extra().*Field == Value) return;
    EditExtra().*Field = std::forward<V>(Value);
  }

  // --- Vertex access ----------------------------------------------------------
  int PointCount() const { return static_cast<int>(Points.size()); }
  // The vertex, or the origin when Index is out of range.
  TPoint3D GetPoint(int Index) const;
  // Out of range: nothing. Otherwise stores, ModCount + 1, UpdateBounds,
  // NotifyReactors.
  void SetPoint(int Index, const TPoint3D& P);
  // Appends and extends Bounds (no notification).
  void AddPoint(const TPoint3D& P);
  void ClearPoints();

  // --- Attributes --------------------------------------------------------------
  IEntityOwner* GetOwner() const { return Owner; }
  void SetOwner(IEntityOwner* AOwner) { Owner = AOwner; }
  void SetHandle(std::string_view S) { Handle = std::string(S); }
  void SetLayer(TLayer* L);
  void SetLinetypeScale(double V);
  void SetFillTransparency(std::uint8_t Alpha);
  void SetPointDisplay(TPointStyle Style, double Size);
  // A 4x4 matrix carried with the entity (identity by default); the base
  // class never reads it. Stored only when it differs from the identity.
  const TMatrix& ObjectMatrix() const;
  void SetObjectMatrix(const TMatrix& M);
  // The record's OwnerHandle, or "1F" when it is empty.
  std::string GetOwnerHandle() const;
  void WriteDXFLineweight(TDXFWriter& W) const;
  void CopyAttributes(TDrawObject& Target) const;

  // --- XData and hyperlink --------------------------------------------------------
  void AddXData(int Code, std::string_view Value);
  bool GetHyperlink(std::string& URL, std::string& Description, std::string& SubLocation) const;
  void SetHyperlink(std::string_view URL, std::string_view Description, std::string_view SubLocation);
  bool ClearHyperlink();

  // --- Dependencies ---------------------------------------------------------------
  void AddReference(TDrawObject* Source);
  void RemoveReference(TDrawObject* Source);
  void ClearReferences();
  int ReferenceCount() const;
  TDrawObject* GetReference(int Index) const;
  int ReferencedByCount() const;
  void NotifyReactors();

  // --- Display ------------------------------------------------------------------------
  void Paint(TCADRenderContext& RC, const TViewportParams& View) final;
  void DrawStyled(TCADRenderContext& RC, const TViewportParams& View);
  // The colour the entity draws with in a frame painted under Frame: Color,
  // the layer's when ByLayer (white without a layer), black for white on a
  // light background, then faded by the frame's FadePercent.
  std::int32_t GetEffectiveColor(const velmo::TFrameParams& Frame) const;
  // FillColor, the layer's when ByLayer (white without a layer), faded by the
  // frame's FadePercent.
  std::int32_t GetEffectiveFillColor(const velmo::TFrameParams& Frame) const;
  std::uint8_t GetFillAlpha() const;
  TLineType GetEffectiveLineType() const;
  // The effective linetype name: CustomLinetype, or the layer's when ByLayer.
  std::string GetEffectiveLinetypeName() const;
  TDashPattern GetDashPattern(const TLinetypeList* Linetypes) const;
  TLinetypeEntry* ResolveLinetypeEntry(const TLinetypeList* Linetypes) const;
  double GetEffectiveLinetypeScale(const TViewportParams& View) const;
  std::int32_t GetEffectiveLineweight() const;
  std::int32_t GetPenWidthPixels(const TCADRenderContext& RC) const;
  void ProjectPoints(TPointArray& Pts, const TViewportParams& View) const;
  // The fill pattern (owned by the registry or the entity, never the caller).
  const THatchPatternDef* GetFillPattern(int MeasurementSystem, double& Scale, double& Angle);
  bool SupportsThickness();
  void DrawThickness(TCADRenderContext& RC, const TViewportParams& View);
  void DrawGrips(TCADRenderContext& RC) final;
  bool IsSelected() const final { return Selected; }
  void BeginPickRecording(TCADRenderContext& RC, const TViewportParams& View);
  void EndPickRecording(TCADRenderContext& RC);
  TDrawPickCache* GetValidPickCache() const;
  void AddPickQuad(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3);
  // Never hit while hidden for the view's annotation scale; otherwise the
  // entity's own test (DoHitTestInside).
  bool HitTestInside(const TPoint& ScreenPt) final;
  // The pattern key and segment count of the fill cache; false while the
  // cache is not valid (for diagnostics and tests).
  bool GetFillCacheState(std::string& Key, int& SegmentCount) const;

  // --- Annotative representations --------------------------------------------------
  bool HasAnnoReps() const;
  void MakeAnnotative(std::string_view ScaleName, double Factor);
  void StoreCurrentAnnoRep();
  void ApplyCurrentAnnoRep();
  void SetAnnoRepIndex(int Index);
  int AddAnnoScale(std::string_view Name, double Factor);
  bool RemoveAnnoScale(std::string_view Name);
  // Takes ownership of Reps (nullptr clears).
  void SetAnnoReps(std::unique_ptr<TAnnoReps> Reps);
  void AttachAnnoReps(std::unique_ptr<TAnnoReps> Reps);
  void ClearAnnoReps();
  bool ApplyViewAnnoScale(double& OldFactor);
  void RestoreViewAnnoScale(double OldFactor);

  // --- Virtual operations ---------------------------------------------------------------
  // What a kind of entity overrides. Draw paints the entity's own geometry;
  // Paint (above) wraps it with styling, fills, thickness and grips.
  void SetSelected(bool Value) override;
  // The entity's name (Name, unless the kind keeps it elsewhere).
  virtual void GetName(std::string& S) const;
  virtual void SetName(std::string_view S);
  virtual void Draw(TCADRenderContext& RC, const TViewportParams& View) = 0;
  // The outline and normal that thickness extrudes; false when the kind has none.
  virtual bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts);
  // Draws the entity as its annotative representation RepIndex shows it.
  virtual void DrawAtAnnoRep(int RepIndex, TCADRenderContext& RC, const TViewportParams& View);
  // The size an annotative representation scales (text height and the like).
  virtual double GetAnnoSize();
  virtual void SetAnnoSize(double Value);
  // Copies the kind's own state into an annotative representation and back.
  virtual void SaveAnnoState(TAnnoRep& Rep);
  virtual void RestoreAnnoState(const TAnnoRep& Rep);
  void DrawOverlay(TCADRenderContext& RC, const TViewportParams& View) override;
  // The kind's own hit test at a screen point (HitTestInside asks it).
  virtual bool DoHitTestInside(const TPoint& ScreenPt);
  // A new free-standing copy of the entity with the same kind, owner and
  // attributes; the caller owns it. It is in no entity list, layer member
  // list or index until a drawing adds it.
  virtual std::unique_ptr<TDrawObject> Clone() = 0;
  void Move(const TPoint3D& Delta) override;
  void Rotate(const TPoint3D& Base, double Angle) override;
  void Scale(const TPoint3D& Base, double Factor) override;
  void Transform(const TMatrix& M) override;
  virtual void GetTypeName(std::string& S) const = 0;
  virtual void WriteDXF(TDXFWriter& W);
  virtual void GetGripPoints(TPoint3DArray& Pts);
  virtual void MoveGrip(int Index, const TPoint3D& P);
  // Bracket a series of changes; the kind recomputes what it caches once, at
  // EndUpdate.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // The entity as points for measuring and snapping (curves flattened).
  virtual void GetTessellation(TPoint3DArray& Pts);
  // The text of the hover tip at P.
  virtual void GetHoverText(std::string& S, const TPoint3D& P, double Tolerance);
  // GetTessellation fine enough for View: chords within Tolerance pixels.
  virtual void GetViewTessellation(TPoint3DArray& Pts, const TViewportParams& View, double Tolerance);
  // A pick of the kind's own: Visitor is called for each segment inside Box;
  // false when the kind picks by its tessellation instead.
  virtual bool CustomPick(const TBoundingBox& Box, TPickVisitor Visitor, void* Ctx);
  // The closed outline that window selection and hatching treat as the entity.
  virtual bool GetPickBoundary(TPoint3DArray& Pts);
  // The name shown to the user (lists, the properties palette).
  virtual void GetDisplayName(std::string& S) const;
  virtual bool IsLocked() const { return false; }
  // The entity records what it drew for picking (BeginPickRecording).
  virtual bool UsesDrawPickCache() const { return false; }
  // The simpler entities the entity breaks into, in place of what Parts held.
  virtual void Explode(TDrawObjectArray& Parts);
  // The closed loops the entity bounds (hatch and fill boundaries).
  virtual void GetBoundaryLoops(TPoint3DArrayOfArray& Loops);
  // The island detection of a filled kind; -1 for none.
  virtual int GetIslandMode() { return -1; }
  virtual const THatchPatternDef* GetPatternDef() { return nullptr; }
  // The entity's extended data as DXF groups, then its name under
  // "VELMO_NAME" unless StoresNameNatively.
  virtual void WriteXData(TDXFWriter& W);
  // The kind's own records carry the name, so WriteXData leaves it out.
  virtual bool StoresNameNatively() const { return false; }
  virtual void UpdateBounds();
  // Drops what the kind derived from its geometry (tessellations, layouts).
  virtual void InvalidateCaches() {}
  // The binary snapshot undo records keep of the entity (LoadFromStream reads
  // it back).
  virtual void SaveToStream(TStream& S);
  // Maps every point through Map; ScaleFactor and Rotation tell sizes and
  // angles how the map changed them.
  virtual void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation);
  virtual bool CanTransform() const { return true; }
  // An undo record keeps the whole entity, not only its points.
  virtual bool NeedsFullUndoState();
  // Rebuilds fields derived from Points after the points were set directly.
  virtual void SyncFromPoints() {}
  virtual void LoadFromStream(TStream& S);
  // An entity this one depends on changed (AddReference).
  virtual void OnReferenceChanged(TDrawObject* Source);

  // The type name as a value (GetTypeName).
  std::string TypeName() const {
    std::string s;
    GetTypeName(s);
    return s;
  }

 private:
  std::unique_ptr<TExtra> Extra_;
  struct TFillCache;
  friend class TDrawPickCache;
  void DrawFill(TCADRenderContext& RC, const TViewportParams& View);
};

struct TDrawObject::TExtra {
  TExtra();
  ~TExtra();
  TExtra(const TExtra&) = delete;
  TExtra& operator=(const TExtra&) = delete;

  double Thickness = 0.0;
  TDrawObject* ParentInsert = nullptr;   // the block reference drawing this entity
  std::string Name;
  std::string Description;
  std::intptr_t Tag = 0;
  std::unique_ptr<TDrawPickCache> PickCache;
  std::string Provider;
  std::string ProviderArgs;
  std::string CustomLinetype;            // overrides LineType when set
  std::string OwnerHandle;               // DXF group 330 recorded on import
  std::vector<std::string> XData;        // "%d|%s" lines
  std::unique_ptr<std::vector<TDrawObject*>> References;  // entities this one depends on
  std::unique_ptr<std::vector<TDrawObject*>> Reactors;    // entities depending on this one
  std::unique_ptr<TAnnoReps> AnnoReps;
  std::unique_ptr<TMatrix> ObjectMatrix; // set only when it differs from the identity
  bool FillVisible = false;
  double FillAngle = 0.0;                // degrees
  std::int32_t FillColor = ColorByLayer;
  std::string FillPatternName = "SOLID";
  double FillScale = 1.0;
  std::int32_t FillBgColor = -1;
  std::uint8_t FillAlpha = 255;
  bool FillTranspByLayer = true;
  // Computed fill segments with the key they were computed for; made on
  // the first fill.
  std::unique_ptr<TFillCache> FillCache;
};

// The entity class registry: readers create entities by type name. A
// factory makes a new entity of its class for AOwner; the caller owns it.
using TDrawObjectClass = std::unique_ptr<TDrawObject> (*)(IEntityOwner* AOwner);
template <class T>
std::unique_ptr<TDrawObject> CreateDrawObjectOf(IEntityOwner* AOwner) {
  return std::make_unique<T>(AOwner);
}

// --- Display helpers --------------------------------------------------------------

// The built-in solid fill pattern (named "SOLID", no line families).
const THatchPatternDef* SolidFillPattern();

// C blended towards the frame's background by its FadePercent; C itself when
// the frame does not fade or C is no plain colour (a high byte set).
std::int32_t FadeColor(std::int32_t C, const velmo::TFrameParams& Frame);
std::int32_t LineweightToPixels(const TCADRenderContext& RC, std::int32_t Lineweight);
bool PickSegments(const TPoint3DArray& Pts, bool Closed, const TBoundingBox& Box, TPickVisitor Visitor,
                  void* Ctx);

// Recorded pick geometry of one entity, in drawing units.
class TDrawPickCache : public TPickRecorder {
 public:
  explicit TDrawPickCache(TDrawObject* AOwner) : Owner(AOwner) {}
  TDrawObject* Owner;
  TViewportParams View;
  std::int32_t Stamp = 0;
  std::int32_t SegmentCount = 0;  // points in use, two per segment
  std::int32_t BoxCount = 0;      // points in use, four per text box
  TPoint3DArray Segments;
  TPoint3DArray Boxes;
  // Where the recording in progress reports how far a point lay outside
  // the entity's bounds (the largest distance is kept): the context's
  // PickOvershoot, set by BeginPickRecording and cleared by
  // EndPickRecording; nullptr: not reported.
  double* Overshoot = nullptr;

  void AddSegment(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override;
  void AddTextBox(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                  std::int32_t Orientation) override;
  // Starts afresh when recorded under an older DrawStamp (the process
  // settings' generation counter).
  void Refresh();
  void AddQuad(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& P3);

 private:
  void TrackOvershoot(const TPoint3D& P);
};

// --- XData helpers ---------------------------------------------------------------

// Splits "code|value"; false when the bar is missing or first. Code is -1 for
// text that is no integer. True only for codes of 1000 and above.
bool ParseXDataLine(std::string_view Line, int& Code, std::string& Value);
// The block of application AppName: its 1001 line (First) and the index of
// the next 1001 line or the line count (Last). False when absent.
bool FindXDataApp(const std::vector<std::string>& List, std::string_view AppName, int& First, int& Last);
// Pieces of at most 250 bytes, never cutting a UTF-8 character.
std::vector<std::string> SplitXDataString(std::string_view S);

// --- Snapshot helpers --------------------------------------------------------------

void StreamWriteString(TStream& S, std::string_view Str);
std::string StreamReadString(TStream& S);
void StreamWritePoints(TStream& S, const TPoint3DArray& Pts);
TPoint3DArray StreamReadPoints(TStream& S);
