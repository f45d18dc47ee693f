#include "commands/draw/CmdText.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "render/TextStyle.h"

namespace velmo {

TTextToolDefaults& TextToolDefaults() {
  static TTextToolDefaults defaults;
  return defaults;
}

void ParseTextJustification(const std::string& Name, TTextHAlign& HAlign, TTextVAlign& VAlign) {
  HAlign = thaLeft;
  VAlign = tvaBaseline;
  if (Name == "Center") {
    HAlign = thaCenter;
  } else if (Name == "Right") {
    HAlign = thaRight;
  } else if (Name == "Align") {
    HAlign = thaAligned;
  } else if (Name == "Middle") {
    HAlign = thaMiddle;
  } else if (Name == "Fit") {
    HAlign = thaFit;
  } else if (Name.size() == 2) {
    switch (Name[0]) {
      case 'B':
        VAlign = tvaBottom;
        break;
      case 'M':
        VAlign = tvaMiddle;
        break;
      case 'T':
        VAlign = tvaTop;
        break;
      default:
        break;
    }
    if (Name[1] == 'C')
      HAlign = thaCenter;
    else if (Name[1] == 'R')
      HAlign = thaRight;
  }
}

std::string JustificationPointPrompt(const std::string& Name) {
  static const std::pair<const char*, const char*> kPrompts[] = {
      {"Center", "Specify center point of text"},
      {"Right", "Specify right endpoint of text baseline"},
      {"Align", "Specify first endpoint of text baseline"},
      {"Middle", "Specify middle point of text"},
      {"Fit", "Specify first endpoint of text baseline"},
      {"TL", "Specify top-left point of text"},
      {"TC", "Specify top-center point of text"},
      {"TR", "Specify top-right point of text"},
      {"ML", "Specify middle-left point of text"},
      {"MC", "Specify middle point of text"},
      {"MR", "Specify middle-right point of text"},
      {"BL", "Specify bottom-left point of text"},
      {"BC", "Specify bottom-center point of text"},
      {"BR", "Specify bottom-right point of text"},
  };
  for (const auto& [name, prompt] : kPrompts)
    if (Name == name) return prompt;
  return "Specify start point of text";
}

}  // namespace velmo

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr TColor kPlain = 0;

std::string CurrentStyleName(const TCADCanvas* Canvas) {
  return Canvas != nullptr ? Canvas->DrawingVars->CurrentTextStyleName : std::string("Standard");
}

TCADTextStyle* CurrentStyle(const TCADCanvas* Canvas) {
  if (Canvas == nullptr) return nullptr;
  TCADTextStyleLibrary* lib = Canvas->GetTextStyleLibrary();
  return lib != nullptr ? lib->FindStyle(Canvas->DrawingVars->CurrentTextStyleName) : nullptr;
}

double DrawingTextHeight(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->DrawingVars->TextHeight : 2.5; }

}  // namespace

// ===========================================================================
// Settings and prompts
// ===========================================================================

double TTextCmd::StyleFixedHeight() const {
  const TCADTextStyle* style = CurrentStyle(Canvas());
  return style != nullptr ? style->Height : 0.0;
}

std::string TTextCmd::AnnotativeYesNo() const {
  const TCADTextStyle* style = CurrentStyle(Canvas());
  return style != nullptr && style->Annotative ? "Yes" : "No";
}

double TTextCmd::UcsAngleDegrees() const {
  const TCADCanvas* canvas = Canvas();
  return canvas != nullptr ? canvas->UcsXAxisAngle() * kDegPerRad : 0.0;
}

double TTextCmd::BaselineAngle() const {
  return std::atan2(SecondPoint.Y - FirstPoint.Y, SecondPoint.X - FirstPoint.X) * kDegPerRad;
}

void TTextCmd::WriteSettingsLine() {
  Message("Current text style:  \"" + CurrentStyleName(Canvas()) + "\"  Text height:  " +
              FormatLength(DrawingTextHeight(Canvas())) + "  Annotative:  " + AnnotativeYesNo() + "  Justify:  " +
              velmo::TextToolDefaults().TextJustification,
          kPlain);
}

void TTextCmd::ListTextStyles() {
  Message("Text styles:", kPlain);
  if (const TCADCanvas* canvas = Canvas())
    if (const TCADTextStyleLibrary* lib = canvas->GetTextStyleLibrary())
      for (std::int32_t i = 0; i < lib->Count(); ++i) Message("  " + lib->GetItem(i)->Name, kPlain);
  Message("Current text style:  " + CurrentStyleName(Canvas()), kPlain);
}

void TTextCmd::Execute(const std::string& /*Args*/) {
  WriteSettingsLine();
  SetStep(0);
}

void TTextCmd::SetStep(std::int32_t S) {
  Step = S;
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && (S == 1 || S == 2 || S == 3)) canvas->SetLastPoint(FirstPoint);
  const std::string& just = velmo::TextToolDefaults().TextJustification;
  switch (S) {
    case 0:
      SetPointPrompt(velmo::JustificationPointPrompt(just) + (JustificationChosen ? ":" : " or [Justify/Style]:"),
                     false);
      break;
    case 1:
      SetPointPrompt("Specify second endpoint of text baseline:", false);
      break;
    case 2:
      SetPointOrNumberPrompt("Specify height <" + FormatLength(DrawingTextHeight(canvas)) + ">:");
      break;
    case 3: {
      std::string angle;
      const double radians = velmo::TextToolDefaults().LastTextRotation / kDegPerRad;
      if (canvas != nullptr)
        canvas->FormatAngle(angle, radians);
      else
        angle = velmo::FormatFixed(radians * kDegPerRad, 0);
      SetPointOrNumberPrompt("Specify rotation angle of text <" + angle + ">:");
      break;
    }
    case 4:
      InputMode = imText;
      SetPrompt("Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:");
      break;
    case 5:
      InputMode = imText;
      SetPrompt("Enter style name or [?] <" + CurrentStyleName(canvas) + ">:");
      FreeTextPrompt = true;
      break;
    case 6:
      SetPointPrompt("Enter text:", false);
      FreeTextPrompt = true;
      break;
    default:
      break;
  }
}

bool TTextCmd::IsOwnKeyword(const std::string& Text) {
  if (Step != 0) return false;
  std::string match;
  MatchOption(match, Text, "Justify/Style");
  if (match.empty()) MatchOption(match, Text, velmo::kTextJustificationNames);
  return !match.empty();
}

// ===========================================================================
// Points
// ===========================================================================

void TTextCmd::AfterPoints() {
  const std::string& just = velmo::TextToolDefaults().TextJustification;
  const double fixed = StyleFixedHeight();
  if (just == "Align") {
    Height = fixed > 0.0 ? fixed : DrawingTextHeight(Canvas());
    Rotation = BaselineAngle();
    SetStep(6);
    return;
  }
  if (fixed <= 0.0) {
    SetStep(2);
    return;
  }
  Height = fixed;
  if (just == "Fit") {
    Rotation = BaselineAngle();
    SetStep(6);
  } else {
    SetStep(3);
  }
}

void TTextCmd::HeightGiven(double H) {
  Height = H;
  if (TCADCanvas* canvas = Canvas()) canvas->DrawingVars->SetTextHeight(H);
  if (velmo::TextToolDefaults().TextJustification == "Fit") {
    Rotation = BaselineAngle();
    SetStep(6);
  } else {
    SetStep(3);
  }
}

void TTextCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  const std::string& just = velmo::TextToolDefaults().TextJustification;
  switch (Step) {
    case 0:
      FirstPoint = P;
      SecondPoint = P;
      if (just == "Align" || just == "Fit")
        SetStep(1);
      else
        AfterPoints();
      break;
    case 1:
      SecondPoint = P;
      if (just == "Fit" && StyleFixedHeight() <= 0.0)
        SetStep(2);
      else
        AfterPoints();
      break;
    case 2: {
      const double h = std::hypot(P.X - FirstPoint.X, P.Y - FirstPoint.Y);
      if (!(h > 0.0)) {
        Message("Value must be positive and nonzero.", clCmdError);
        SetStep(2);
        return;
      }
      HeightGiven(h);
      break;
    }
    case 3:
      Rotation = std::atan2(P.Y - FirstPoint.Y, P.X - FirstPoint.X) * kDegPerRad;
      velmo::TextToolDefaults().LastTextRotation = Rotation - UcsAngleDegrees();
      SetStep(6);
      break;
    case 6:
      SecondPoint = TPoint3D{SecondPoint.X + (P.X - FirstPoint.X), SecondPoint.Y + (P.Y - FirstPoint.Y), P.Z};
      FirstPoint = P;
      SetStep(6);
      break;
    default:
      SetStep(Step);
      break;
  }
}

// ===========================================================================
// Texts
// ===========================================================================

void TTextCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  velmo::TTextToolDefaults& defaults = velmo::TextToolDefaults();
  switch (Step) {
    case 0: {
      if (t.empty()) {
        Finish();
        return;
      }
      std::string match;
      MatchOption(match, t, velmo::kTextJustificationNames);
      if (!match.empty()) {
        defaults.TextJustification = match;
        JustificationChosen = true;
        SetStep(0);
        return;
      }
      MatchOption(match, t, "Justify/Style");
      if (match == "Justify") {
        SetStep(4);
      } else if (match == "Style") {
        SetStep(5);
      } else {
        Message("Point or option keyword required.", clCmdError);
        SetStep(0);
      }
      return;
    }
    case 2: {
      double h = DrawingTextHeight(Canvas());
      if (!t.empty() && (!TryParseNumber(t, h) || !(h > 0.0))) {
        Message("Value must be positive and nonzero.", clCmdError);
        SetStep(2);
        return;
      }
      if (!(h > 0.0)) {
        Message("Value must be positive and nonzero.", clCmdError);
        SetStep(2);
        return;
      }
      HeightGiven(h);
      return;
    }
    case 3: {
      if (t.empty()) {
        Rotation = UcsAngleDegrees() + defaults.LastTextRotation;
      } else {
        double angle = 0.0;
        if (!TryParseAngle(Canvas(), t, angle)) {
          Message("Requires valid numeric angle or second point.", clCmdError);
          SetStep(3);
          return;
        }
        Rotation = angle * kDegPerRad;
      }
      defaults.LastTextRotation = Rotation - UcsAngleDegrees();
      SetStep(6);
      return;
    }
    case 4: {
      std::string match;
      if (!t.empty()) MatchOption(match, t, velmo::kTextJustificationNames);
      if (match.empty()) {
        Message("Invalid option keyword.", clCmdError);
        SetStep(4);
        return;
      }
      defaults.TextJustification = match;
      JustificationChosen = true;
      SetStep(0);
      return;
    }
    case 5: {
      if (t == "?") {
        ListTextStyles();
      } else if (!t.empty()) {
        TCADCanvas* canvas = Canvas();
        TCADTextStyleLibrary* lib = canvas != nullptr ? canvas->GetTextStyleLibrary() : nullptr;
        TCADTextStyle* style = lib != nullptr ? lib->FindStyle(t) : nullptr;
        if (style == nullptr) {
          Message("Cannot find text style \"" + t + "\".", clCmdError);
          SetStep(5);
          return;
        }
        canvas->DrawingVars->CurrentTextStyleName = style->Name;
        canvas->Modified();
      }
      WriteSettingsLine();
      SetStep(0);
      return;
    }
    case 6:
      if (Text.empty()) {
        Finish();
        return;
      }
      CreateTextLine(Text);
      SetStep(6);
      return;
    default:
      SetStep(Step);
      return;
  }
}

void TTextCmd::CreateTextLine(const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  TTextHAlign h = thaLeft;
  TTextVAlign v = tvaBaseline;
  velmo::ParseTextJustification(velmo::TextToolDefaults().TextJustification, h, v);
  auto text = std::make_unique<TCADText>(canvas, FirstPoint, Text);
  text->Height = Height;
  text->Rotation = Rotation;
  text->StyleName = canvas->DrawingVars->CurrentTextStyleName;
  if (const TCADTextStyle* style = CurrentStyle(canvas); style != nullptr && style->WidthFactor > 0.0)
    text->WidthFactor = style->WidthFactor;
  text->HAlign = h;
  text->VAlign = v;
  text->AlignPt = (h == thaAligned || h == thaFit) ? SecondPoint : FirstPoint;
  text->UpdateBounds();
  AddNewEntity(canvas, std::move(text));
  const double a = Rotation / kDegPerRad;
  const double d = Height * 5.0 / 3.0;
  const TPoint3D step{d * std::sin(a), -d * std::cos(a), 0.0};
  FirstPoint = TPoint3D{FirstPoint.X + step.X, FirstPoint.Y + step.Y, FirstPoint.Z};
  SecondPoint = TPoint3D{SecondPoint.X + step.X, SecondPoint.Y + step.Y, SecondPoint.Z};
  canvas->Invalidate();
}
