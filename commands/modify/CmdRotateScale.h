// ROTATE turns the selected entities about a base point; SCALE enlarges or
// shrinks them about a base point. Both take the amount typed, as a point
// (with the canvas's rotate or scale preview following the cursor) or by
// reference (an old and a new angle or length, each typed or given by two
// points), and both can work on copies instead. One run is one undo step:
// "Rotate %d object(s)" / "Scale %d object(s)", or "Rotate copy" / "Scale
// copy" for the copies.
#pragma once

#include <string>

#include "commands/modify/CmdEdit.h"
#include "commands/modify/SelectModifyCommand.h"

class TRotateCmd : public velmo::TSelectModifyCommand {
 public:
  using TSelectModifyCommand::TSelectModifyCommand;
  TPoint3D BasePoint{};
  TPoint3D RefPoint{};
  double RefAngle = 0.0;  // world radians
  bool CopyMode = false;

  void Execute(const std::string& Args) override;
  // At the amount prompts typed text is a value ("2,5" is 2.5), never
  // coordinates; points come from picks.
  bool WantsPointFromText() override { return Step != 2 && Step != 3 && Step != 5; }
  void PromptBasePoint();
  void PromptRotation();
  void PromptReference();
  void PromptNewAngle();
  // A typed rotation: the drawing's AUNITS, negated for a clockwise ANGDIR;
  // relative (ANGBASE and the UCS play no part).
  bool ParseRotation(const std::string& Text, double& Angle) const;
  void ApplyNewAngle(double Angle);
  void ApplyRotation(double Angle);

 protected:
  void Start() override { PromptBasePoint(); }
  void Answer(const std::string& Text) override;
  void PointGiven(const TPoint3D& P) override;
  std::string CurrentOptions() const override;
};

class TScaleCmd : public velmo::TSelectModifyCommand {
 public:
  using TSelectModifyCommand::TSelectModifyCommand;
  TPoint3D BasePoint{};
  TPoint3D RefPoint{};
  double RefLength = 1.0;
  bool CopyMode = false;

  // As ROTATE's: typed text at the amount prompts is a value.
  bool WantsPointFromText() override { return Step != 2 && Step != 3 && Step != 5; }
  void PromptBasePoint();
  void PromptFactor();
  void PromptRefLength();
  void PromptNewLength();
  void ApplyNewLength(double Length);
  void ApplyScale(double Factor);

 protected:
  void Start() override { PromptBasePoint(); }
  void Answer(const std::string& Text) override;
  void PointGiven(const TPoint3D& P) override;
  std::string CurrentOptions() const override;
};
