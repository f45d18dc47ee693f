// CHAMFER joins two lines with a straight cut at their corner, FILLET with a
// tangent arc. Both treat every corner of a lightweight polyline at once
// (Polyline), can leave the lines untouched (TRIMMODE 0), and make a sharp
// corner (both lines trimmed or extended to meet) for a Shift-pick of the
// second line or a zero distance or radius. The distances and the radius
// are drawing variables (saved with the drawing); TRIMMODE and CHAMMODE are
// system variables. Each corner is one undo step; the Undo option takes the
// run's corners back one at a time. The corner geometry is shared with
// TreatPolylineCorners (CmdEdit.h).
#pragma once

#include "commands/modify/CmdEdit.h"

class TCADDrawingVars;

// The two cut-back distances of a chamfer whose lines meet at Theta (0 <
// Theta < pi): Dist1 and Dist2 (CHAMMODE 0), or Length and the distance on
// the second line that the angle gives (CHAMMODE 1; false when the angle
// does not reach the second line).
bool ChamferDistances(const TCADDrawingVars& Vars, int ChamMode, double Theta, double& A, double& B);

// The corner functions CHAMFER and FILLET give TreatPolylineCorners;
// Command is the running TChamferCmd or TFilletCmd (its drawing's distances
// or radius are used). A zero fillet radius treats no corner.
bool ChamferCornerFunc(TCADCommand* Command, double Theta, double CosTheta, double& A, double& B, double& Bulge);
bool FilletCornerFunc(TCADCommand* Command, double Theta, double CosTheta, double& A, double& B, double& Bulge);

class TCornerCmdBase : public TOptionPromptCmd {
 public:
  using TOptionPromptCmd::TOptionPromptCmd;
  std::int32_t State = 0;
  std::int32_t ReturnState = 0;
  bool Multiple = false;
  TDrawObject* FirstLine = nullptr;  // not owned
  TPoint3D FirstPick;

  void Cancel() override;
  TCADDrawingVars* Vars() const;

 protected:
  bool TrimMode() const;
  void AfterCorner(bool Done, const TCommand* Record);
  // States 0 and 1 and the polyline State: the picked entity or a message.
  void PickCorner(const TPoint3D& P, int X, int Y, bool Shift, int PolylineState, const char* OnlyLines);
  virtual bool CornerLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift) = 0;
  virtual bool CornerPolyline(TDrawObject* P) = 0;
  virtual void ShowState(int AState) = 0;
  // Sets the pick filter for the states that pick.
  void SetCornerPickFilter(bool PolylineOnly);
  // The filed step of the last corner.
  const TCommand* CornerRecord = nullptr;
  // A composite of two line changes and the new corner entity (nullptr for
  // none) filed as one step.
  bool FileCorner(const char* Name, TDrawObject* L1, TDrawObject* L2, const TPoint3D& C, const TPoint3D& U1,
                  const TPoint3D& U2, const TPoint3D& Q1, const TPoint3D& Q2, bool MoveLines,
                  std::unique_ptr<TDrawObject> NewEntity);
};

class TChamferCmd : public TCornerCmdBase {
 public:
  using TCornerCmdBase::TCornerCmdBase;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  bool ChamferLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift);
  bool ChamferPolyline(TDrawObject* P);

 protected:
  bool CornerLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift) override {
    return ChamferLines(L1, L2, P2, Shift);
  }
  bool CornerPolyline(TDrawObject* P) override { return ChamferPolyline(P); }
  void ShowState(int AState) override;
};

class TFilletCmd : public TCornerCmdBase {
 public:
  using TCornerCmdBase::TCornerCmdBase;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  bool FilletLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift);
  bool FilletPolyline(TDrawObject* P);

 protected:
  bool CornerLines(TDrawObject* L1, TDrawObject* L2, const TPoint3D& P2, bool Shift) override {
    return FilletLines(L1, L2, P2, Shift);
  }
  bool CornerPolyline(TDrawObject* P) override { return FilletPolyline(P); }
  void ShowState(int AState) override;
};
