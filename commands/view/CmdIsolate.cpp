#include "commands/view/CmdIsolate.h"

#include <cmath>

#include "canvas/CADCanvas.h"
#include "core/NumberText.h"
#include "entities/CADDrawingVars.h"

namespace {

constexpr TColor kOrange = 24768;

// The drawing whose VIEWRES a canvas shows: a layout's host drawing.
TCADDrawingVars* ViewResVars(TCADCanvas* Canvas) {
  if (Canvas == nullptr) return nullptr;
  TCADCanvas* doc = Canvas->HostCanvas != nullptr ? Canvas->HostCanvas : Canvas;
  return doc->DrawingVars.get();
}

}  // namespace

// ===========================================================================
// ISOLATEOBJECTS and HIDEOBJECTS
// ===========================================================================

bool TIsolateObjectsCmd::IsolateMode() const { return true; }

bool THideObjectsCmd::IsolateMode() const { return false; }

void TIsolateObjectsCmd::Apply() {
  TCADCanvas* canvas = Canvas();
  canvas->IsolateObjects(&canvas->GetSelection(), IsolateMode());
  canvas->ClearSelection();
  Finish();
}

void TIsolateObjectsCmd::Execute(const std::string& /*Args*/) {
  const TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  if (canvas->GetSelection().Count() > 0) {
    Apply();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TIsolateObjectsCmd::TextInput(const std::string& /*Text*/) {
  const TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    Apply();
    return;
  }
  Finish();
}

// ===========================================================================
// UNISOLATEOBJECTS
// ===========================================================================

void TUnisolateObjectsCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas()) (void)canvas->UnisolateObjects();
  Finish();
}

// ===========================================================================
// VIEWRES
// ===========================================================================

bool TViewResCmd::AcceptsTokenStream() { return true; }

void TViewResCmd::Ask() {
  InputMode = imText;
  if (Step == 0) {
    SetPrompt("Do you want fast zooms? [Yes/No] <Y>:");
    return;
  }
  const TCADDrawingVars* vars = ViewResVars(Canvas());
  SetPrompt(velmo::Format("Enter circle zoom percent (1-20000) <%d>:", {vars != nullptr ? vars->ViewRes : 1000}));
}

void TViewResCmd::Execute(const std::string& /*Args*/) {
  Step = 0;
  Ask();
}

void TViewResCmd::TextInput(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  if (Step == 0) {
    if (!answer.empty()) {
      std::string match;
      MatchOption(match, answer, "Yes/No");
      if (match.empty()) {
        Message("Invalid option keyword.", clCmdError);
        Ask();
        return;
      }
    }
    Step = 1;
    Ask();
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (!answer.empty()) {
    double value = 0.0;
    if (!TryParseNumber(answer, value) || value != std::floor(value) || value < 1.0 || value > 20000.0) {
      Message("Requires an integer between 1 and 20000.", clCmdError);
      Ask();
      return;
    }
    if (TCADDrawingVars* vars = ViewResVars(canvas)) {
      vars->ViewRes = static_cast<std::int32_t>(std::lround(value));
      canvas->Modified();
    }
  }
  if (canvas != nullptr) {
    canvas->RegenOrQueue();
    if (canvas->DrawingVars->RegenMode != 0)
      Message("Regenerating model.", clCmdSuccess);
    else
      Message("Regen queued.", clCmdDefaultColor);
  }
  Finish();
}

// ===========================================================================
// VIEWBACK and VIEWFORWARD
// ===========================================================================

void TViewBackCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->ActiveViewport != nullptr)
    Message("VIEWBACK is not available inside a layout viewport.", kOrange);
  else if (canvas == nullptr || !canvas->ViewBack())
    Message("No previous view saved.", kOrange);
  Finish();
}

void TViewForwardCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->ActiveViewport != nullptr)
    Message("VIEWFORWARD is not available inside a layout viewport.", kOrange);
  else if (canvas == nullptr || !canvas->ViewForward())
    Message("No next view saved.", kOrange);
  Finish();
}
