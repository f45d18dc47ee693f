// TRIM and EXTEND: one command class whose two subclasses differ only in
// IsExtend; a Shift-click does the other operation for that one pick.
//
// Quick mode (TRIMEXTENDMODE 1) uses every suitable entity as an edge and
// erases a picked entity that no edge crosses on both sides of the pick;
// Standard mode asks for the edges first. A click on empty space starts a
// fence (Quick) or a crossing window (Standard); every entity the fence or
// the window's border crosses is treated at its first crossing, and the run
// is one undo step. Each successful pick is one undo step ("Trim" or
// "Extend" when it made several records); the Undo option takes the run's
// steps back one at a time. The geometry is in TrimExtendGeometry.h and
// TrimExtendEntities.h.
#pragma once

#include <string>
#include <vector>

#include "commands/modify/CmdEdit.h"
#include "core/Geometry.h"

class TTrimExtendCmd : public TOptionPromptCmd {
 public:
  using TOptionPromptCmd::TOptionPromptCmd;

  // 1 edge selection, 2 object pick, 3 fence points, 4 crossing first
  // corner, 5 crossing opposite corner, 6 mode, 7 projection, 8 edge mode,
  // 9 objects to erase.
  std::int32_t State = 0;
  // The selected edges, not owned. Kept with their handles: an edge may
  // leave the drawing (erased, or a created piece undone and freed) while
  // the run goes on, so every use goes through LiveEdges.
  std::vector<TDrawObject*> Edges;
  bool AllEdges = false;
  bool Quick = false;
  std::string LastMessage;
  bool LastErased = false;
  TPoint3DArray FencePoints;
  bool FenceShift = false;
  TPoint3D Corner1;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;
  virtual bool IsExtend() const { return false; }
  // "Undo" is always the command's own at the pick and fence prompts (where
  // it is not offered it is refused), so it never runs the U command.
  bool IsOwnKeyword(const std::string& Text) override;

  bool ProcessPick(TDrawObject* Entity, const TPoint3D& Point, bool Shift);
  bool PickWithUndo(TDrawObject* Entity, const TPoint3D& Point, bool Extend);
  bool ProcessObject(TDrawObject* Entity, const TPoint3D& Point, bool Extend, bool CheckOnly);
  std::vector<TDrawObject*> GatherEdges(TDrawObject* Entity, bool UseWindow);
  void ApplyFence(const TPoint3DArray& Points, bool Shift);
  void ApplyCrossing(const TPoint3D& C1, const TPoint3D& C2, bool Shift);

 private:
  // The undo step the last successful pick filed (nullptr when none).
  const TCommand* LastStepRecord = nullptr;
  // Records a pick's entity updates filed, in order.
  std::vector<const TCommand*> PickRecords;
  std::vector<std::string> EdgeHandles;
  // Edges without those no longer in the drawing (found again by handle).
  void LiveEdges();
  void AddEdge(TDrawObject* Entity);
  void RemoveEdge(const TDrawObject* Entity);
  void ShowEdgePrompt();
  void ShowPickPrompt();
  void ShowFencePrompt();
  // 6 mode, 7 projection, 8 edge mode.
  void ShowSettingPrompt(int AState);
  std::string PickOptions() const;
  std::string TrimWord(bool Extend) const { return Extend ? "Extend" : "Trim"; }
};

class TTrimCmd : public TTrimExtendCmd {
 public:
  using TTrimExtendCmd::TTrimExtendCmd;
};

class TExtendCmd : public TTrimExtendCmd {
 public:
  using TTrimExtendCmd::TTrimExtendCmd;
  bool IsExtend() const override { return true; }
};
