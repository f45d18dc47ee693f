// Undo records and the undo manager.
//
// Every change a user can take back is a record derived from TCommand: it
// performs its change (Execute, also used to redo it), reverts it (Undo) and
// describes itself. A drawing owns one TUndoManager holding the records in
// effect (the undo list) and the records taken back (the redo list).
//
// Ownership of entities: an add or delete record owns its entity exactly while
// it has taken the entity out of the drawing's entity list; it then holds it
// in Owned, so a record freed in that state frees the entity. Its Entity field
// names the entity in both states and never owns it. The entity list itself is
// an owning TDrawObjectList of plain pointers: a record hands the entity to it
// and takes it back through the list's Add, Insert and erase. Every other
// record only refers to its entities and relies on them staying alive while
// it is in a list; TUndoManager::ForgetObject drops or trims the records that
// refer to an entity before the drawing frees it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Stream.h"
#include "entities/DrawObject.h"

// The state of a user coordinate system; its content belongs to the UCS
// module. Undo records hold it only through shared pointers.
struct TUcsState;

// Called with the entity that re-entered (OnAttach) or is about to leave
// (OnDetach) the drawing's entity list.
using TEntityCallback = std::function<void(TDrawObject*)>;

namespace velmo {
// The way a record runs: Undo takes its change back, Redo makes it (a
// record's first run, too, is its redo).
enum class TUndoDirection : std::uint8_t { Undo, Redo };
}  // namespace velmo

class TCommand {
 public:
  TCommand() = default;
  virtual ~TCommand() = default;
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  virtual void Execute() = 0;                                // 1
  virtual void Undo() = 0;                                   // 2
  virtual void Description(std::string& Text) const = 0;     // 3

  // Undo or Execute, as Direction says.
  void Run(velmo::TUndoDirection Direction) {
    if (Direction == velmo::TUndoDirection::Undo)
      Undo();
    else
      Execute();
  }

  // For records of their own kind that refer to entities: the drawing is
  // about to free every entity Match accepts. The record takes them out of
  // what it holds (Removed: something went) and answers True when it is to
  // be dropped as a whole. Base: refers to no entity.
  virtual bool ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
    (void)Match;
    Removed = false;
    return false;
  }

  // The description as a value.
  std::string GetDescription() const {
    std::string s;
    Description(s);
    return s;
  }
};

// An entity added to a drawing. The record refers to AEntity and takes it over
// only when its Undo takes the entity out of AList.
class TAddObjectCommand : public TCommand {
 public:
  TAddObjectCommand(TDrawObject* AEntity, TDrawObjectList* AList, TEntityCallback AOnAttach,
                    TEntityCallback AOnDetach);

  TDrawObject* Entity;  // never owning
  TDrawObjectList* List;
  // The entity while the record holds it out of the list (after Undo), else
  // empty; freed with the record.
  std::unique_ptr<TDrawObject> Owned;
  TEntityCallback OnAttach;
  TEntityCallback OnDetach;

  bool OwnsEntity() const { return Owned != nullptr; }

  // Appends the entity unless it is in the list already; the list owns it
  // again; OnAttach.
  void Execute() override;
  // OnDetach; the entity is taken out of the list (not freed) and the record
  // owns it. Nothing when the entity is not in the list.
  void Undo() override;
  // "Add " + type name; "Add Object" without an entity.
  void Description(std::string& Text) const override;
};

// An entity deleted from a drawing. The record refers to AEntity and takes it
// over when its Execute takes the entity out of AList.
class TDeleteObjectCommand : public TCommand {
 public:
  TDeleteObjectCommand(TDrawObject* AEntity, TDrawObjectList* AList, TEntityCallback AOnAttach,
                       TEntityCallback AOnDetach);

  TDrawObject* Entity;  // never owning
  TDrawObjectList* List;
  std::int32_t Index = -1;  // where the entity stood when it was deleted
  // The entity while the record holds it out of the list (after Execute),
  // else empty; freed with the record.
  std::unique_ptr<TDrawObject> Owned;
  TEntityCallback OnAttach;
  TEntityCallback OnDetach;

  bool OwnsEntity() const { return Owned != nullptr; }

  // Index := the entity's position; when present: OnDetach, taken out of the
  // list, owned by the record.
  void Execute() override;
  // Puts the entity back at Index (appended when Index is past the end) and
  // OnAttach. Nothing unless the record holds the entity: an Execute that
  // found nothing to delete leaves nothing to restore.
  void Undo() override;
  // "Delete " + type name; "Delete Object" without an entity.
  void Description(std::string& Text) const override;
};

// Entities moved, rotated or scaled together: Execute applies the transform
// to each entity, Undo its inverse. The kinds differ only in the transform
// and the verb of their description.
class TTransformCommand : public TCommand {
 public:
  std::vector<TDrawObject*> Entities;  // own copy, not owning the entities
  void Execute() override;
  void Undo() override;
  // Verb + " %d object(s)".
  void Description(std::string& Text) const override;

 protected:
  // Verb: a string literal ("Move", "Rotate", "Scale").
  TTransformCommand(const std::vector<TDrawObject*>& AEntities, const char* AVerb);
  // False when the record changes nothing either way.
  virtual bool HasEffect() const { return true; }
  // The transform (Redo) or its inverse (Undo), applied to one entity.
  virtual void TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const = 0;

 private:
  const char* Verb;
  void Apply(velmo::TUndoDirection Direction);
};

// Entities moved by a vector.
class TMoveCommand : public TTransformCommand {
 public:
  TMoveCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ADelta);
  TPoint3D Delta;

 protected:
  // Moved by Delta; back by -Delta.
  void TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const override;
};

// Entities rotated about a base point (radians, counter-clockwise).
class TRotateCommand : public TTransformCommand {
 public:
  TRotateCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ABase, double AAngle);
  TPoint3D Base;
  double Angle;

 protected:
  // Rotated by Angle; back by -Angle.
  void TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const override;
};

// Entities scaled about a base point. A factor below 1e-12 in magnitude
// changes nothing either way.
class TScaleCommand : public TTransformCommand {
 public:
  TScaleCommand(const std::vector<TDrawObject*>& AEntities, const TPoint3D& ABase, double AFactor);
  TPoint3D Base;
  double Factor;

 protected:
  bool HasEffect() const override;
  // Scaled by Factor; back by 1 / Factor.
  void TransformEntity(TDrawObject& Entity, velmo::TUndoDirection Direction) const override;
};

// One grip of one entity moved.
class TGripMoveCommand : public TCommand {
 public:
  TGripMoveCommand(TDrawObject* AEntity, std::int32_t AGripIndex, const TPoint3D& AOldPoint,
                   const TPoint3D& ANewPoint);
  TDrawObject* Entity;
  std::int32_t GripIndex;
  TPoint3D OldPoint;
  TPoint3D NewPoint;
  void Execute() override;
  void Undo() override;
  // "Move Grip".
  void Description(std::string& Text) const override;
};

// The vertices of several entities before and after an edit.
class TSetPositionsCommand : public TCommand {
 public:
  explicit TSetPositionsCommand(const std::vector<TDrawObject*>& AEntities);
  std::vector<TDrawObject*> Entities;
  // One array per entity, empty until captured.
  std::vector<TPoint3DArray> OldPositions;
  std::vector<TPoint3DArray> NewPositions;

  void CaptureOld();
  void CaptureNew();
  // The two captures differ (lengths or any coordinate, exactly; NaN differs).
  bool Changed() const;
  void Execute() override;  // applies NewPositions
  void Undo() override;     // applies OldPositions
  // "Move %d object(s)".
  void Description(std::string& Text) const override;

 private:
  void Apply(const std::vector<TPoint3DArray>& Positions);
};

// An entity's complete state before and after a change, as its snapshot
// stream. The record never owns the entity.
class TEntityStateCommand : public TCommand {
 public:
  explicit TEntityStateCommand(TDrawObject* AEntity) : Entity(AEntity) {}
  TDrawObject* Entity;
  TMemoryStream Before;
  TMemoryStream After;

  void CaptureBefore();
  void CaptureAfter();
  // Loads After, then NotifyReactors.
  void Execute() override;
  // Loads Before, then NotifyReactors.
  void Undo() override;
  // "Modify " + type name; "Modify Entity" without an entity.
  void Description(std::string& Text) const override;
};

// Several records as one step: executed first to last, undone last to first.
class TCompositeCommand : public TCommand {
 public:
  explicit TCompositeCommand(std::string AText) : Text(std::move(AText)) {}
  std::vector<std::unique_ptr<TCommand>> Records;
  std::string Text;

  // Both ignore nullptr. Insert clamps Index into 0..Count.
  void Add(std::unique_ptr<TCommand> Cmd);
  void Insert(int Index, std::unique_ptr<TCommand> Cmd);
  int Count() const { return static_cast<int>(Records.size()); }
  TCommand* Get(int Index) const { return Records.at(static_cast<std::size_t>(Index)).get(); }
  // Takes that very record out (searching from the newest); nullptr when it
  // is not a direct member.
  std::unique_ptr<TCommand> Extract(const TCommand* Cmd);

  void Execute() override;
  void Undo() override;
  void Description(std::string& Text) const override;  // Text

 private:
  // Redo: every record first to last; Undo: last to first.
  void RunAll(velmo::TUndoDirection Direction);
};

// A change of the current user coordinate system. Both states are the
// record's own copies; Apply makes a state current.
class TUcsChangeCommand : public TCommand {
 public:
  using TApplyProc = std::function<void(const TUcsState&)>;
  TUcsChangeCommand(std::shared_ptr<const TUcsState> AOldState, std::shared_ptr<const TUcsState> ANewState,
                    TApplyProc AApply);
  std::shared_ptr<const TUcsState> OldState;
  std::shared_ptr<const TUcsState> NewState;
  TApplyProc Apply;
  void Execute() override;  // Apply(NewState) when both are set
  void Undo() override;     // Apply(OldState) when both are set
  void Description(std::string& Text) const override;  // "UCS"
};

class TUndoManager {
 public:
  TUndoManager() = default;
  // Frees the redo list, then the undo list.
  ~TUndoManager();
  TUndoManager(const TUndoManager&) = delete;
  TUndoManager& operator=(const TUndoManager&) = delete;

  // Most records kept in the undo list.
  std::int32_t Limit = 100;

  // Runs the record and files it; clears the redo list; trims. nullptr:
  // nothing. The record is freed when its Execute raises.
  void Execute(std::unique_ptr<TCommand> Cmd);
  // Files a record whose change is already made; clears the redo list; trims.
  void AddExecuted(std::unique_ptr<TCommand> Cmd);
  void Undo() { Step(velmo::TUndoDirection::Undo); }
  // Does not trim.
  void Redo() { Step(velmo::TUndoDirection::Redo); }
  // Undo or Redo: the newest record of the list the direction takes from
  // (the undo list for Undo, the redo list for Redo) runs that way and
  // becomes the newest of the other list. Nothing when that list is empty.
  void Step(velmo::TUndoDirection Direction);
  bool CanUndo() const { return !UndoList.empty(); }
  bool CanRedo() const { return !RedoList.empty(); }
  bool CanStep(velmo::TUndoDirection Direction) const {
    return Direction == velmo::TUndoDirection::Undo ? CanUndo() : CanRedo();
  }
  int UndoCount() const { return static_cast<int>(UndoList.size()); }
  int RedoCount() const { return static_cast<int>(RedoList.size()); }
  // The record Undo (Redo) would act on, described; empty when none.
  std::string UndoDescription() const;
  std::string RedoDescription() const;
  // Records by index, oldest first; nullptr outside the list.
  TCommand* GetUndo(int Index) const;
  TCommand* GetRedo(int Index) const;
  void Clear();
  // The newest undo record, taken out without being undone; nullptr when
  // the list is empty. The caller owns it.
  std::unique_ptr<TCommand> PopLast();
  // That very record taken out of the undo list without being undone
  // (searching from the newest); nullptr when it is not there. The safe way
  // to take back a record one filed: unlike PopLast it cannot take someone
  // else's.
  std::unique_ptr<TCommand> Extract(const TCommand* Cmd);
  // Drops the records that refer to Entity from both lists (see
  // ForgetObjectIn in UndoRedo.cpp). nullptr: nothing.
  void ForgetObject(TDrawObject* Entity);
  // The same for every entity Match accepts, in one pass over the records
  // (Match sees only entities the records refer to, all of them alive).
  void ForgetObjects(const std::function<bool(const TDrawObject*)>& Match);
  void TrimToLimit();
  // Appends every entity that an add or delete record currently owns (the
  // entities these lists would free), composites included.
  void CollectOwnedEntities(std::vector<TDrawObject*>& Out) const;

 private:
  std::deque<std::unique_ptr<TCommand>> UndoList;  // oldest first
  std::deque<std::unique_ptr<TCommand>> RedoList;  // most recently undone last
};

// ForgetObject's rules applied to the records of one composite (an undo
// group still being collected).
void ForgetObjectsIn(TCompositeCommand& Group, const std::function<bool(const TDrawObject*)>& Match);
// Appends every entity that an add or delete record within Cmd currently
// owns.
void CollectOwnedEntities(const TCommand& Cmd, std::vector<TDrawObject*>& Out);

// A new snapshot record of Entity with its before-state captured. Called
// before an edit.
std::unique_ptr<TEntityStateCommand> BeginEntityChange(TDrawObject* Entity);
// Captures the after-state and files the record with AddExecuted; without a
// manager the record is freed. nullptr Cmd: nothing.
void CommitEntityChange(TUndoManager* Manager, std::unique_ptr<TEntityStateCommand> Cmd);
// Gives the entity its before-state back and frees the record. nullptr:
// nothing.
void CancelEntityChange(std::unique_ptr<TEntityStateCommand> Cmd);
