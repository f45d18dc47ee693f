#include "commands/draw/CmdWipeout.h"

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/draw/DrawSupport.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"

namespace {

constexpr TColor clNotice = 24768;      // orange
constexpr TColor clUnchanged = 8421504;  // grey

}  // namespace

void TWipeoutCmd::Execute(const std::string& Args) {
  Stage = 0;
  const std::string s = velmo::AsciiUpper(velmo::Trim(Args));
  if (s == "P" || s == "POLYLINE") {
    PolylineOption();
    return;
  }
  if (s == "F" || s == "FRAMES") {
    AskFrames();
    return;
  }
  if (!s.empty()) Message(velmo::Format("Unknown option \"%s\".", {s}), clNotice);
  AskAgain();
}

std::string TWipeoutCmd::GetOptions() const {
  switch (Stage) {
    case 0:
      return "Polyline/Frames";
    case 2:
      return "Yes/No";
    case 3:
      return "ON/OFF";
    default:
      return {};
  }
}

std::string TWipeoutCmd::MatchOwnOption(const std::string& Text) const {
  const std::string s = velmo::AsciiUpper(velmo::Trim(Text));
  switch (Stage) {
    case 0:
      if (s == "P" || s == "POLYLINE") return "Polyline";
      if (s == "F" || s == "FRAMES") return "Frames";
      return {};
    case 2:
      return s == "Y" || s == "YES" ? "Yes" : std::string();
    case 3:
      if (s == "ON" || s == "1") return "ON";
      if (s == "OFF" || s == "0") return "OFF";
      return {};
    default:
      return {};
  }
}

void TWipeoutCmd::AskAgain() {
  switch (Stage) {
    case 0:
      Ask("Specify first point or [Polyline/Frames]:", TAsk::Point);
      return;
    case 1:
      InputMode = imSelection;
      SetPrompt("Select a polyline for the wipeout boundary, then press Enter:");
      return;
    case 2:
      Ask("Erase the source polyline? [Yes/No] <No>:", TAsk::Text);
      return;
    default:
      AskFrames();
      return;
  }
}

void TWipeoutCmd::PointGiven(const TPoint3D& /*P*/, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/,
                             int /*Y*/) {
  if (Stage == 0) HandToTool();
}

void TWipeoutCmd::HandToTool() {
  velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
  if (bridge != nullptr && bridge->StartWipeoutTool()) {
    FinishKeepPrompt();
    return;
  }
  Message("WIPEOUT is not available here.", clCmdError);
  EndCommand();
}

TCADPolyline* TWipeoutCmd::SelectedPolyline(bool& Several) {
  Several = false;
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return nullptr;
  TCADPolyline* found = nullptr;
  for (TDrawObject* e : canvas->GetSelection()) {
    auto* polyline = dynamic_cast<TCADPolyline*>(e);
    if (polyline == nullptr) continue;
    if (found != nullptr) {
      Message("More than one polyline is selected \u2014 a wipeout has a single boundary.", clCmdError);
      Several = true;
      return nullptr;
    }
    found = polyline;
  }
  return found;
}

void TWipeoutCmd::PolylineOption() {
  SourcePolyline.clear();
  bool several = false;
  if (TCADPolyline* polyline = SelectedPolyline(several)) {
    UsePolyline(polyline);
    return;
  }
  Stage = 1;
  AskAgain();
}

void TWipeoutCmd::UsePolyline(TCADPolyline* Polyline) {
  if (Polyline->PointCount() < 3) {
    Message("That polyline has fewer than 3 vertices \u2014 it encloses no area.", clCmdError);
    EndCommand();
    return;
  }
  if (!Polyline->Closed) Message("Polyline is open \u2014 the wipeout boundary closes it automatically.", 0);
  SourcePolyline = Polyline->Handle;
  Stage = 2;
  AskAgain();
}

void TWipeoutCmd::AskFrames() {
  Stage = 3;
  const TCADCanvas* canvas = Canvas();
  const bool on = canvas != nullptr && canvas->DrawingVars->WipeoutFrame;
  Ask(on ? "Wipeout frames [ON/OFF] <ON>:" : "Wipeout frames [ON/OFF] <OFF>:", TAsk::Text);
}

void TWipeoutCmd::FramesAnswer(const std::string& Answer) {
  TCADCanvas* canvas = Canvas();
  const bool current = canvas != nullptr && canvas->DrawingVars->WipeoutFrame;
  if (Answer.empty()) {
    Message(velmo::Format("Wipeout frames unchanged (%s).", {current ? "ON" : "OFF"}), clUnchanged);
    EndCommand();
    return;
  }
  const bool on = Answer == "ON";
  if (canvas != nullptr && current != on) {
    canvas->DrawingVars->WipeoutFrame = on;
    canvas->Modified();
  }
  Message(on ? "Wipeout frames ON." : "Wipeout frames OFF.", clCmdSuccess);
  if (canvas != nullptr) canvas->Invalidate();
  EndCommand();
}

void TWipeoutCmd::EnterInput() {
  switch (Stage) {
    case 0:
      HandToTool();
      return;
    case 1: {
      bool several = false;
      if (TCADPolyline* polyline = SelectedPolyline(several)) {
        UsePolyline(polyline);
        return;
      }
      if (!several) Message("No polyline selected \u2014 nothing to convert.", clNotice);
      EndCommand();
      return;
    }
    case 2:
      KeywordInput("No");
      return;
    default:
      FramesAnswer("");
      return;
  }
}

void TWipeoutCmd::KeywordInput(const std::string& Option) {
  switch (Stage) {
    case 0:
      if (Option == "Polyline")
        PolylineOption();
      else
        AskFrames();
      return;
    case 2: {
      TCADCanvas* canvas = Canvas();
      auto* polyline = dynamic_cast<TCADPolyline*>(velmo::FindDrawingObject(*this, SourcePolyline));
      const bool erase = Option == "Yes";
      const TCADWipeout* wipeout = canvas != nullptr ? canvas->WipeoutFromObject(polyline, erase) : nullptr;
      if (wipeout != nullptr)
        Message("WIPEOUT created from polyline.", clCmdSuccess);
      else
        Message("That polyline cannot become a wipeout \u2014 it has arc (bulged) segments or too few vertices.",
                clCmdError);
      SourcePolyline.clear();
      EndCommand();
      return;
    }
    case 3:
      FramesAnswer(Option);
      return;
    default:
      return;
  }
}

void TWipeoutCmd::ValueInput(const std::string& /*Text*/) {
  switch (Stage) {
    case 0:
      HandToTool();
      return;
    case 2:
      KeywordInput("No");
      return;
    case 3:
      Reprompt("Enter ON or OFF.");
      return;
    default:
      return;
  }
}
