// The second group of modify commands: FLATTEN, BREAK, DIVIDE, MEASURE, JOIN
// and ALIGN (LENGTHEN, REVERSE, BREAKATPOINT and CONVERTPOLY are in
// CmdLengthen.h, SPLINEDIT in CmdSplinEdit.h), and their registration.
//
// Positions along an entity are distances from its start, measured by the
// curve sampling of entities/CurveSampling.h. Every run that changes the
// drawing is one undo step: FLATTEN one record of its own, BREAK a composite
// of the shortened entity's state, the new pieces and the removal of a
// replaced entity (a delete record wired to the canvas's attach and detach,
// so the indexes stay true), DIVIDE and MEASURE one composite of all the
// points they place, JOIN the canvas's undo group, ALIGN one composite of
// move, rotation and scale.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCADCommandRegistry;
class TCADPolyline;
class TCompositeCommand;

// Enters rows 15 to 37 of the modify commands' table, as far as their
// commands exist (the array and region commands join with theirs).
void RegisterModify2Commands(TCADCommandRegistry& Registry);

// --- FLATTEN -----------------------------------------------------------------------------

class TFlattenCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  void Flatten(const std::vector<TDrawObject*>& List);
};

// The vertices (and polyline elevations) of the flattened entities before
// and after.
class TFlattenUndoCommand : public TCommand {
 public:
  struct TEntry {
    TDrawObject* Entity = nullptr;  // not owned
    bool IsPolyline = false;
    TPoint3DArray OldPoints;
    TPoint3DArray NewPoints;
    double OldElevation = 0.0;
    double NewElevation = 0.0;
  };
  std::vector<TEntry> Entries;

  void AddEntry(TDrawObject* Entity, bool IsPolyline, const TPoint3DArray& OldPoints, const TPoint3DArray& NewPoints,
                double OldElevation, double NewElevation);
  int EntryCount() const { return static_cast<int>(Entries.size()); }
  void Execute() override;
  void Undo() override;
  // "Flatten %d object(s)".
  void Description(std::string& Text) const override;
  bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) override;

 private:
  void Apply(bool Redo);
};

// --- BREAK ---------------------------------------------------------------------------------

// The removal of an entity BREAK replaces: a delete record wired to the
// canvas's entity list and its attach and detach callbacks (the indexes and
// the spatial index follow every undo and redo); undo puts the entity back
// at its former list position.
class TBreakRemovalEntry : public TDeleteObjectCommand {
 public:
  using TDeleteObjectCommand::TDeleteObjectCommand;
  // "Remove " + type name.
  void Description(std::string& Text) const override;
};

// Takes Entity out of the drawing without freeing it and returns the
// executed record that holds it (nullptr without a canvas or entity).
std::unique_ptr<TBreakRemovalEntry> DetachObjectForUndo(TCADCanvas* Canvas, TDrawObject* Entity);

// The point at distance X along the polyline, the segment holding it and the
// bulges of that segment's parts before and after the point.
bool PolylinePointAtDistance(TCADPolyline& Polyline, double X, int& SegmentIndex, TPoint3D& Point, double& BulgeBefore,
                             double& BulgeAfter);

class TBreakCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // 0 pick the entity; 1 second point or [First point]; 2 first point; 3
  // second point.
  std::int32_t State = 0;
  TDrawObject* Entity = nullptr;  // not owned
  double FirstDistance = 0.0;
  double SecondDistance = 0.0;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  void DoBreak();
  void BreakLine(double Low, double High, double Length);
  void BreakCircle(double Length);
  void BreakArc(double Low, double High, double Length);
  void BreakPolyline(double Low, double High, double Length);

 protected:
  std::string EntityTypeName() const;
  // Files the composite, marks the drawing modified, repaints, finishes.
  void FileBreak(std::unique_ptr<TCompositeCommand> Group, const std::string& Text);
  // Adds a new entity with the broken one's attributes; its add record joins Group.
  void AddPiece(TCompositeCommand& Group, std::unique_ptr<TDrawObject> Piece);
};

// --- DIVIDE and MEASURE -------------------------------------------------------------------------

// A point entity at Distance along Entity on the current layer; its add
// record joins Group when given. False (nothing added) when the curve has no
// point there.
bool PlacePointAtDistance(TCADCanvas* Canvas, TDrawObject* Entity, double Distance, TCompositeCommand* Group = nullptr);

class TDivideCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t State = 0;
  TDrawObject* Entity = nullptr;  // not owned
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  void Divide(int N);
};

class TMeasureCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  std::int32_t State = 0;
  TDrawObject* Entity = nullptr;  // not owned
  TPoint3D PickPoint;
  bool HasPickPoint = false;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  void Measure(double D);
};

// --- JOIN and ALIGN ---------------------------------------------------------------------------

// Which entities may be picked while joining onto Source (nullptr: any
// joinable kind).
bool JoinFilter(const TDrawObject* Source, const TDrawObject* Candidate);

class TJoinCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  ~TJoinCmd() override;
  bool HasSource = false;
  // The source object the pick filter compares against (not owned; cleared
  // when selecting starts, on cancel and at the end). Shared with the pick
  // filter, which may outlive the command until the framework clears it.
  std::shared_ptr<TDrawObject*> JoinSource = std::make_shared<TDrawObject*>(nullptr);
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  void DoJoin();
};

// ALIGN's transform is AlignTransform of core/Geometry.h.
class TAlignCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  // 0 selecting; 1 first source point; 2 first destination point; 3 second
  // source point; 4 second destination point; 5 scale question.
  std::int32_t State = 0;
  TPoint3D SourcePoint1, DestPoint1, SourcePoint2, DestPoint2;
  bool TwoPairs = false;
  std::vector<TDrawObject*> Entities;  // the selection when the first point was asked; not owned
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  void ApplyAlign(bool WithScale);

 private:
  void Snapshot();
};
