// TEXT: single-line texts placed one line after another. The user gives the
// insertion point (for Align and Fit the two ends of the baseline), a height
// and a rotation, then types lines; every non-empty line becomes a TCADText
// added at once (one undo record per line), and the next line starts one
// line spacing (five thirds of the height) further down, perpendicular to
// the baseline. The justification and the last rotation last for the
// program run (TextToolDefaults); a height given here becomes the drawing's
// current text height.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "entities/CADText.h"

namespace velmo {

// What the text commands remember from one run to the next, shared by every
// drawing: TEXT's justification (one of its fifteen names, as written) and
// last rotation (degrees from the UCS X axis), TEXTEDIT's mode,
// TXT2MTXT's three settings, SCALETEXT's base point, height and factor, and
// TEXTALIGN's alignment, spacing and gap (the first two also kept in the
// system variables TEXTALIGNMODE and TEXTALIGNSPACING).
struct TTextToolDefaults {
  std::string TextJustification = "Left";
  double LastTextRotation = 0.0;
  bool TextEditMultiple = true;
  bool Txt2MtxtCombine = true;
  bool Txt2MtxtSortTopDown = true;
  bool Txt2MtxtWordWrap = false;
  std::string ScaleTextBase = "Existing";
  double ScaleTextLastHeight = 0.0;  // 0: the drawing's current text height
  double ScaleTextLastFactor = 2.0;
  std::int32_t TextAlignMode = 9;     // 0..11: TL TC TR ML MC MR BL BC BR Left Center Right
  std::int32_t TextAlignSpacing = 2;  // 0..3: Distribute, Set spacing, Current vertical, current Horizontal
  double TextAlignGap = 0.0;
};

TTextToolDefaults& TextToolDefaults();

// The fifteen justification names, "/"-separated, in prompt order.
inline constexpr const char* kTextJustificationNames = "Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR";

// The alignment codes of a justification name (exact comparison): "Center",
// "Right", "Align", "Middle", "Fit" set the horizontal code alone; a name of
// two characters sets the vertical code from its first letter (B, M, T) and
// the horizontal one from its second (C, R, else left). Others: left and
// baseline.
void ParseTextJustification(const std::string& Name, TTextHAlign& HAlign, TTextVAlign& VAlign);
// The first-point prompt of a justification, without its colon.
std::string JustificationPointPrompt(const std::string& Name);

}  // namespace velmo

class TTextCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::int32_t Step = 0;  // 0 point/options, 1 second point, 2 height, 3 rotation, 4 justify, 5 style, 6 text
  TPoint3D FirstPoint{};
  TPoint3D SecondPoint{};
  double Height = 0.0;
  double Rotation = 0.0;  // degrees, world
  bool JustificationChosen = false;

  void Execute(const std::string& Args) override;
  void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void TextInput(const std::string& Text) override;
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;
  // A line typed at "Enter text:" is text, never coordinates.
  bool WantsPointFromText() override { return Step != 6; }

  void SetStep(std::int32_t S);
  void AfterPoints();
  void CreateTextLine(const std::string& Text);
  void ListTextStyles();
  double StyleFixedHeight() const;
  // "Yes" when the current text style exists and is annotative.
  std::string AnnotativeYesNo() const;

 private:
  void WriteSettingsLine();
  double BaselineAngle() const;
  double UcsAngleDegrees() const;
  void HeightGiven(double H);
};
