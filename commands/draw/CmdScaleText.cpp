#include "commands/draw/CmdScaleText.h"

#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/TextFrame.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"

namespace {

constexpr TColor kOrange = 24768;
constexpr const char* kBaseOptions = "Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR";
constexpr const char* kHeightOptions = "Paper height/Match object/Scale factor";
constexpr const char* kJustifyOptions = "Left/Align/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR";

std::string PlainNumber(double Value) { return velmo::FormatFloat("0.########", Value); }

// The grid name of a multiline text's attachment ("TL" .. "BR").
std::string AttachmentCode(std::int32_t Code) {
  static const char* const kGrid[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};
  return Code >= 0 && Code < 9 ? kGrid[Code] : "TL";
}

// Collects the selected texts; false (after the messages and the end of the
// command) when none is left.
bool CollectAfterSelection(TCADCommand& C, std::vector<TDrawObject*>& Texts) {
  TCADCanvas* canvas = C.Canvas();
  const int locked = canvas != nullptr ? velmo::CollectSelectedTexts(*canvas, Texts) : 0;
  if (locked > 0) C.Message(velmo::Format("%d were on a locked layer.", {locked}), kOrange);
  if (Texts.empty()) {
    C.Message("No text objects selected.", kOrange);
    C.Finish();
    return false;
  }
  return true;
}

void AskForObjects(TCADCommand& C) {
  C.InputMode = imSelection;
  C.SetPrompt("Select objects:");
}

}  // namespace

// ===========================================================================
// SCALETEXT
// ===========================================================================

void TScaleTextCmd::Execute(const std::string& /*Args*/) {
  ReferenceLength = 1.0;
  if (TCADCanvas* canvas = Canvas()) velmo::CollectSelectedTexts(*canvas, Texts);
  SetStep(Texts.empty() ? 0 : 1);
}

void TScaleTextCmd::SetStep(std::int32_t S) {
  Step = S;
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  switch (S) {
    case 0:
      AskForObjects(*this);
      break;
    case 1:
      InputMode = imText;
      SetPrompt(std::string("Enter a base point option for scaling [") + kBaseOptions + "] <" + d.ScaleTextBase +
                ">:");
      break;
    case 2: {
      InputMode = imText;
      const TCADCanvas* canvas = Canvas();
      const double h = d.ScaleTextLastHeight > 0.0 ? d.ScaleTextLastHeight
                                                   : (canvas != nullptr ? canvas->DrawingVars->TextHeight : 2.5);
      SetPrompt("Specify new model height or [Paper height/Match object/Scale factor] <" + FormatLength(h) + ">:");
      break;
    }
    case 3:
      InputMode = imSelection;
      SetPrompt("Select a text object with the desired height:");
      break;
    case 4:
      InputMode = imText;
      SetPrompt("Specify scale factor or [Reference] <" + PlainNumber(d.ScaleTextLastFactor) + ">:");
      break;
    case 5:
      InputMode = imText;
      SetPrompt("Specify reference length <" + PlainNumber(ReferenceLength) + ">:");
      break;
    case 6:
      InputMode = imText;
      SetPrompt("Specify new length:");
      break;
    default:
      break;
  }
}

bool TScaleTextCmd::IsOwnKeyword(const std::string& Text) {
  const char* options = Step == 1 ? kBaseOptions : Step == 2 ? kHeightOptions : Step == 4 ? "Reference" : nullptr;
  if (options == nullptr) return false;
  std::string match;
  MatchOption(match, Text, options);
  return !match.empty();
}

void TScaleTextCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/,
                               int X, int Y) {
  if (Button == velmo::mbRight && Step != 0 && Step != 3) {
    velmo::CommandSuppressContextMenu(*this);
    TextInput("");
    return;
  }
  if (Step != 3 || Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  TDrawObject* e = nullptr;
  if (canvas != nullptr && bridge != nullptr)
    e = bridge->PickObjectOfClasses(TPoint{X, Y}, canvas->PickSize, [](const TDrawObject* E) {
      return dynamic_cast<const TCADText*>(E) != nullptr || dynamic_cast<const TCADMText*>(E) != nullptr;
    });
  if (const auto* t = dynamic_cast<const TCADText*>(e))
    Apply(t->Height, 0.0);
  else if (const auto* m = dynamic_cast<const TCADMText*>(e))
    Apply(m->TextHeight, 0.0);
  else
    SetStep(3);
}

void TScaleTextCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  const auto positive = [&](double& V) {
    if (TryParseNumber(t, V) && V > 0.0) return true;
    Message("Value must be positive and nonzero.", clCmdError);
    SetStep(Step);
    return false;
  };
  switch (Step) {
    case 0:
      if (!t.empty()) {
        Message("*Invalid selection*", clCmdError);
        SetStep(0);
        return;
      }
      if (CollectAfterSelection(*this, Texts)) SetStep(1);
      return;
    case 1:
      if (!t.empty()) {
        std::string match;
        MatchOption(match, t, kBaseOptions);
        if (match.empty()) {
          Message("Invalid option keyword.", clCmdError);
          SetStep(1);
          return;
        }
        d.ScaleTextBase = match;
      }
      SetStep(2);
      return;
    case 2: {
      if (t.empty()) {
        const TCADCanvas* canvas = Canvas();
        Apply(d.ScaleTextLastHeight > 0.0 ? d.ScaleTextLastHeight
                                          : (canvas != nullptr ? canvas->DrawingVars->TextHeight : 2.5),
              0.0);
        return;
      }
      std::string match;
      MatchOption(match, t, kHeightOptions);
      if (match == "Paper height") {
        Message("Paper height applies to annotative text only.", kOrange);
        SetStep(2);
      } else if (match == "Match object") {
        SetStep(3);
      } else if (match == "Scale factor") {
        SetStep(4);
      } else if (double h = 0.0; positive(h)) {
        Apply(h, 0.0);
      }
      return;
    }
    case 3:
      if (t.empty()) {
        SetStep(2);
      } else {
        Message("*Invalid selection*", clCmdError);
        SetStep(3);
      }
      return;
    case 4: {
      if (t.empty()) {
        Apply(0.0, d.ScaleTextLastFactor);
        return;
      }
      std::string match;
      MatchOption(match, t, "Reference");
      if (!match.empty()) {
        SetStep(5);
      } else if (double f = 0.0; positive(f)) {
        d.ScaleTextLastFactor = f;
        Apply(0.0, f);
      }
      return;
    }
    case 5: {
      if (t.empty()) {
        SetStep(6);
        return;
      }
      double r = 0.0;
      if (!TryParseNumber(t, r)) r = 0.0;
      if (!(r > 0.0)) {
        Message("Value must be positive and nonzero.", clCmdError);
        SetStep(5);
        return;
      }
      ReferenceLength = r;
      SetStep(6);
      return;
    }
    case 6:
      if (double n = 0.0; positive(n)) Apply(0.0, n / ReferenceLength);
      return;
    default:
      SetStep(Step);
      return;
  }
}

void TScaleTextCmd::Apply(double Height, double AFactor) {
  NewHeight = Height;
  Factor = AFactor;
  velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  if (Height > 0.0) d.ScaleTextLastHeight = Height;
  const std::string base = d.ScaleTextBase;
  if (TCADCanvas* canvas = Canvas()) {
    velmo::ApplyToTexts(*canvas, Texts, "Scale text", [&](TDrawObject& E) {
      if (auto* t = dynamic_cast<TCADText*>(&E)) {
        if (!(t->Height > 0.0)) return;
        const double f = Height > 0.0 ? Height / t->Height : AFactor;
        const TPoint3D b =
            base != "Existing" ? velmo::FramePoint(velmo::ComputeTextFrame(*t), base) : velmo::TextAnchorPoint(*t);
        t->SetPoint(0, velmo::ScalePointAbout(t->GetPoint(0), b, f));
        t->AlignPt = velmo::ScalePointAbout(t->AlignPt, b, f);
        t->Height *= f;
      } else if (auto* m = dynamic_cast<TCADMText*>(&E)) {
        if (!(m->TextHeight > 0.0)) return;
        const double f = Height > 0.0 ? Height / m->TextHeight : AFactor;
        const TPoint3D b = base != "Existing"
                               ? velmo::MTextAttachmentPoint(*m, velmo::JustifyNameToAttachment(base))
                               : m->GetPoint(0);
        m->SetPoint(0, velmo::ScalePointAbout(m->GetPoint(0), b, f));
        m->TextHeight *= f;
        m->Width *= f;
        m->DefinedHeight *= f;
        m->ColumnWidth *= f;
        m->ColumnGutter *= f;
      }
    });
  }
  Finish();
}

// ===========================================================================
// JUSTIFYTEXT
// ===========================================================================

void TJustifyTextCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) velmo::CollectSelectedTexts(*canvas, Texts);
  if (Texts.empty())
    AskForObjects(*this);
  else
    Ask();
}

bool TJustifyTextCmd::IsOwnKeyword(const std::string& Text) {
  if (!Asking) return false;
  std::string match;
  MatchOption(match, Text, kJustifyOptions);
  return !match.empty();
}

void TJustifyTextCmd::Ask() {
  if (const auto* t = dynamic_cast<const TCADText*>(Texts.front()))
    DefaultJustification = velmo::TextJustificationName(*t);
  else if (const auto* m = dynamic_cast<const TCADMText*>(Texts.front()))
    DefaultJustification = AttachmentCode(m->Attachment);
  Asking = true;
  InputMode = imText;
  SetPrompt(std::string("Enter a justification option [") + kJustifyOptions + "] <" + DefaultJustification + ">:");
}

void TJustifyTextCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (!Asking) {
    if (!t.empty()) {
      Message("*Invalid selection*", clCmdError);
      AskForObjects(*this);
      return;
    }
    if (CollectAfterSelection(*this, Texts)) Ask();
    return;
  }
  std::string match = DefaultJustification;
  if (!t.empty()) MatchOption(match, t, kJustifyOptions);
  if (match.empty()) {
    Message("Invalid option keyword.", clCmdError);
    Ask();
    return;
  }
  Justification = match;
  if (TCADCanvas* canvas = Canvas()) {
    velmo::ApplyToTexts(*canvas, Texts, "Justify text", [this](TDrawObject& E) {
      if (auto* st = dynamic_cast<TCADText*>(&E))
        velmo::SetTextJustification(*st, Justification);
      else if (auto* m = dynamic_cast<TCADMText*>(&E))
        velmo::SetMTextJustification(*m, Justification);
    });
  }
  Finish();
}
