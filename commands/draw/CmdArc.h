// ARC: one TCADArc from three points; from start, centre and end (or angle,
// or chord length); from start, end and angle, direction or radius; or as a
// tangent continuation of the last line, arc or polyline. The ten method
// commands (ARC_SCE ... ARC_CONT) run the same command with their answers
// fed in at the right prompts. Every method ends in a start point, an end
// point and a bulge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADArc;
class TCADCanvas;
class TDrawObject;

// What the arc command asks for next; the comment gives the prompt's words.
enum class TArcState : std::uint8_t {
  Start,              // start point of arc or [Center]
  Second,             // second point of arc or [Center/End]
  ThirdPointEnd,      // end point of arc (through the second point)
  CenterAfterStart,   // center point of arc
  EndAroundCenter,    // end point of arc or [Angle/chord Length]
  AngleAroundCenter,  // included angle
  ChordAroundCenter,  // length of chord
  EndAfterStart,      // end point of arc
  CenterAfterEnd,     // center point of arc or [Angle/Direction/Radius]
  AngleToEnd,         // included angle
  DirectionToEnd,     // tangent direction for the start point of arc
  RadiusToEnd,        // radius of arc
  CenterFirst,        // center point of arc
  StartAfterCenter,   // start point of arc
  ContinuedEnd,       // end point of arc, tangent to the last line or arc
};

// An answer a method command feeds in when the state is reached; an empty
// keyword is Enter.
struct TArcPreset {
  TArcState PresetState = TArcState::Start;
  std::string Keyword;
};

class TArcCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  TArcState State = TArcState::Start;
  TPoint3D StartPoint;
  TPoint3D SecondPoint;
  TPoint3D CenterPoint;
  TPoint3D EndPoint;
  double ContinueDirection = 0.0;  // radians
  std::vector<TArcPreset> Presets;
  std::int32_t PresetIndex = 0;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  // At the start point: continuing from the last line or arc; otherwise the
  // end of the command.
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(TArcState S);
  void UpdateAnchor();
  bool ComputeArc(const TPoint3D& P, bool Reverse, TPoint3D& End, double& Bulge);
  void PointValue(const TPoint3D& P, bool Reverse);
  void ContinueArc();
  void MakeArc(const TPoint3D& End, double Bulge);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  // At the start point: Esc.
  bool RightClickCancels() const override { return State == TArcState::Start; }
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
// A new arc through A, the midpoint and B (Z of A).
std::unique_ptr<TCADArc> MakeArcFromBulge(TCADCanvas* Canvas, const TPoint3D& A, const TPoint3D& B, double Bulge);
// The start point and direction for continuing from the newest line, arc or
// polyline of the drawing.
bool FindArcContinuation(TCADCanvas* Canvas, TPoint3D& P, double& Direction);
