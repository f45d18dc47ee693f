// WIPEOUT: masks an area with a wipeout. It hands the picking of a new
// boundary to the canvas's built-in wipeout tool, turns one selected
// polyline into a wipeout (erasing the polyline on request, in the same undo
// step), or switches the display of wipeout frames for the drawing. Keyword
// answers are whole words ("P" or "POLYLINE", "Y" or "YES", "ON" or "1"),
// compared upper-cased; no abbreviation matching.
#pragma once

#include <cstdint>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

class TWipeoutCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // 0 first prompt, 1 selecting the source polyline, 2 erase question, 3
  // frames question.
  std::int32_t Stage = 0;
  std::string SourcePolyline;  // handle of the polyline to convert

  // The text typed after WIPEOUT is one argument of Execute ("P", "F" or
  // an unknown option), not a stream of answers.
  bool AcceptsTokenStream() override { return false; }
  void Execute(const std::string& Args) override;
  // Esc ends the command without a word; nothing changes.
  void Cancel() override { EndCommand(); }
  std::string GetOptions() const override;
  // The option Text names as a whole word at this stage.
  std::string MatchOwnOption(const std::string& Text) const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& /*Cursor*/) override { return nullptr; }

  // The one polyline of the canvas's selection; nullptr when none, or (after
  // the message in red, with Several set) when there are more than one.
  TCADPolyline* SelectedPolyline(bool& Several);
  void PolylineOption();
  void UsePolyline(TCADPolyline* Polyline);
  void AskFrames();
  void FramesAnswer(const std::string& Answer);
  void HandToTool();

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override;
};
