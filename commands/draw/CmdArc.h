// ARC: one TCADArc from three points; from start, centre and end (or angle,
// or chord length); from start, end and angle, direction or radius; or as a
// tangent continuation of the last line, arc or polyline. The ten method
// commands (ARC_SCE ... ARC_CONT) run the same command with their answers
// fed in at the right prompts. Every method ends in a start point, an end
// point and a bulge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"

class TCADArc;
class TCADCanvas;
class TDrawObject;

// An answer a method command feeds in when the state is reached; an empty
// keyword is Enter.
struct TArcPreset {
  std::int32_t PresetState = 0;
  std::string Keyword;
};

class TArcCmd : public TCADCommand {
 public:
  explicit TArcCmd(TCommandContext* AContext);
  ~TArcCmd() override;

  std::int32_t State = 0;  // 0..14
  TPoint3D StartPoint;
  TPoint3D SecondPoint;
  TPoint3D CenterPoint;
  TPoint3D EndPoint;
  double ContinueDirection = 0.0;  // radians
  std::vector<TArcPreset> Presets;
  std::int32_t PresetIndex = 0;
  std::unique_ptr<TCADArc> Preview;

  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  // Remembers the Ctrl key for the preview.
  void MouseMove(const TPoint3D& P, velmo::TShiftState Shift) override;
  void Cancel() override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  std::string GetOptions() const;
  void SetState(std::int32_t S);
  void UpdateAnchor();
  void Reprompt(const std::string& Msg);
  bool ComputeArc(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge);
  void PointValue(const TPoint3D& P, bool Reverse);
  void ValueInput(const std::string& Text);
  void KeywordInput(const std::string& Option);
  void EnterInput();
  void ContinueArc();
  void MakeArc(const TPoint3D& End, double Bulge);
  void EndCommand();
  bool CheckPreviewLost();
  TDrawObject* BuildPreview(const TPoint3D& Cursor);

 private:
  bool FCtrlHeld = false;
};

// ARC_SCE ... ARC_CONT: the presets of the name the command was started
// under, then ARC.
class TArcMethodCmd : public TArcCmd {
 public:
  using TArcCmd::TArcCmd;
  void Execute(const std::string& Args) override;
};

// The presets of a method command's name ('' for other names).
std::vector<TArcPreset> ArcMethodPresets(const std::string& Name);
// The arc's midpoint for a bulge (right of the chord for a positive bulge),
// Z of A.
TPoint3D ArcMidFromBulge(const TPoint3D& A, const TPoint3D& B, double Bulge);
// A new arc through A, the midpoint and B (Z of A); the caller owns it.
TCADArc* MakeArcFromBulge(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B, double Bulge);
// The start point and direction for continuing from the newest line, arc or
// polyline of the drawing.
bool FindArcContinuation(TCADCanvas* Canvas, TPoint3D& P, double& Direction);
