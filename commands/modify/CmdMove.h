// MOVE displaces the selected entities by a vector; COPY places copies of
// them, once or repeatedly, singly or as a linear array. Both take the
// vector as a base point and a second point (with the canvas's transform
// preview following the cursor) or typed as a displacement. One MOVE is one
// undo step "Move %d object(s)"; every placement of a COPY run is one step
// "Copy" while the run lasts (its Undo option takes back the newest), and
// the run ends as one step "Copy".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/modify/CmdEdit.h"
#include "commands/modify/SelectModifyCommand.h"

class TMoveCmd : public velmo::TSelectModifyCommand {
 public:
  using TSelectModifyCommand::TSelectModifyCommand;
  TPoint3D BasePoint{};

  void PromptBasePoint();
  void PromptDisplacement();
  void ApplyMove(const TPoint3D& Vector);

 protected:
  void Start() override { PromptBasePoint(); }
  void Answer(const std::string& Text) override;
  void PointGiven(const TPoint3D& P) override;
  std::string CurrentOptions() const override;
};

class TCopyCmd : public velmo::TSelectModifyCommand {
 public:
  explicit TCopyCmd(TCommandContext* AContext);
  ~TCopyCmd() override;

  TPoint3D BasePoint{};
  std::vector<TDrawObject*> Sources;  // not owned
  TCommandUndoGroup UndoGroup;
  bool MultipleMode = false;
  std::int32_t PlacedCount = 0;
  std::int32_t ArrayCount = 0;
  bool ArrayFit = false;

  void StartCopy();
  virtual void PromptBasePoint();
  void PromptMode();
  void PromptDisplacement();
  void PromptSecondPoint();
  void PromptArrayCount();
  void PromptArrayPoint();
  void PlaceCopies(const TPoint3D& Vector, int Count, bool Fit);
  void AfterPlacement();
  void ReselectSources();
  void FinishCopy();

 protected:
  void Start() override { StartCopy(); }
  void Answer(const std::string& Text) override;
  void PointGiven(const TPoint3D& P) override;
  std::string CurrentOptions() const override;
  void Cancelling() override;
  // The base-point step's own answers (NCOPY has its own).
  virtual void BasePointAnswer(const std::string& Text);
  // The base point was given: the preview starts.
  virtual void BeginCopyPreview();
  // COPYMODE is single (any value other than 0).
  bool CopyModeSingle() const;
};
