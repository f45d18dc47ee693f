#include "commands/framework/CADCommand.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/CanvasAccess.h"
#include "canvas/SelectionManager.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/Layer.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

// ===========================================================================
// TCADCommand
// ===========================================================================

TCADCommand::TCADCommand(TCommandContext* AContext) : Context(AContext) {}

TCADCommand::~TCADCommand() = default;

bool TCADCommand::WantsPointFromText() { return true; }

void TCADCommand::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState Shift, int X, int Y) {
  MouseClick(P, velmo::mbLeft, Shift, X, Y);
}

void TCADCommand::TextInput(const std::string& /*Text*/) {}

void TCADCommand::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton /*Button*/, velmo::TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {}

void TCADCommand::MouseMove(const TPoint3D& /*P*/, velmo::TShiftState /*Shift*/) {}

void TCADCommand::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}

bool TCADCommand::AcceptsTokenStream() { return false; }

bool TCADCommand::IsOwnKeyword(const std::string& /*Text*/) { return false; }

TCADCanvas* TCADCommand::Canvas() const { return Context != nullptr ? Context->Canvas : nullptr; }

void TCADCommand::SetPrompt(const std::string& Msg) {
  DirectDistance = false;
  HasBasePoint = false;
  AcceptNumber = false;
  FreeTextPrompt = IsFreeTextPrompt(Msg);
  Prompt = Msg;
  if (Context != nullptr && Context->CommandLine != nullptr) Context->CommandLine->SetPromptText(Msg);
}

void TCADCommand::SetPointPrompt(const std::string& Msg, bool ADirectDistance) {
  SetPrompt(Msg);
  InputMode = imPoint;
  DirectDistance = ADirectDistance;
}

void TCADCommand::SetPointOrNumberPrompt(const std::string& Msg) {
  SetPrompt(Msg);
  InputMode = imPoint;
  AcceptNumber = true;
}

void TCADCommand::SetBasePoint(const TPoint3D& P, double Value) {
  HasBasePoint = true;
  BasePoint = P;
  BaseValue = Value;
}

void TCADCommand::Message(std::string Text, TColor Colour) {
  if (Context != nullptr && Context->CommandLine != nullptr) Context->CommandLine->AddMessage(std::move(Text), Colour);
}

void TCADCommand::Finish() { Finished = true; }

void TCADCommand::FinishKeepPrompt() {
  Finished = true;
  KeepPromptOnFinish = true;
}

void TCADCommand::LockedObjectsNote() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // Entities on locked layers, then those the canvas counts as locked.
  int n = 0;
  for (int i = canvas->Selection->Count() - 1; i >= 0; --i) {
    TDrawObject* e = canvas->Selection->GetItem(i);
    if (e->Layer == nullptr || !e->Layer->Locked) continue;
    canvas->Selection->Remove(e);
    ++n;
  }
  if (n > 0) canvas->DoSelectionChanged();
  n += canvas->DeselectLocked();
  if (n > 0)
    Message(velmo::Format("%d locked object(s) left unchanged - unlock in Properties to edit.", {n}), clCmdError);
}

void TCADCommand::MatchOption(std::string& Match, const std::string& Answer, const std::string& Options) {
  Match.clear();
  const std::string a = velmo::AsciiUpper(velmo::Trim(Answer));
  if (a.empty()) return;
  const std::string list = Options + "/";
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t slash = list.find('/', start);
    const std::string option = list.substr(start, slash - start);
    start = slash + 1;
    if (option.empty()) continue;
    std::string abbreviation;
    std::size_t lastCapital = 0;  // 1-based position, 0 when none
    for (std::size_t i = 0; i < option.size(); ++i) {
      if (option[i] >= 'A' && option[i] <= 'Z') {
        abbreviation += option[i];
        lastCapital = i + 1;
      }
    }
    if (a == abbreviation || (a.size() >= lastCapital && velmo::StartsWithText(option, a))) {
      Match = option;
      return;
    }
  }
}

bool TCADCommand::IsFreeTextPrompt(std::string_view Msg) {
  static constexpr std::string_view kMarks[] = {"text content", "enter text",        "text string",
                                                "filename",     "file name",         "enter description",
                                                "new description"};
  const std::string lower = velmo::AsciiLower(Msg);
  for (std::string_view m : kMarks)
    if (lower.find(m) != std::string::npos) return true;
  return false;
}

std::string TCADCommand::FormatLength(double Value) const { return velmo::CanvasFormatLength(Canvas(), Value); }

std::string TCADCommand::FormatPoint(const TPoint3D& P) const {
  return FormatWorldPoint(velmo::CanvasWorldToUcs(Canvas(), P));
}

std::string TCADCommand::FormatUcsPoint(const TPoint3D& P) const {
  return FormatPoint2D(velmo::CanvasWorldToUcs(Canvas(), P));
}

std::string TCADCommand::FormatWorldPoint(const TPoint3D& P) const {
  const TCADCanvas* canvas = Canvas();
  const int units = velmo::DrawingLUnits(canvas);
  const int prec = velmo::DrawingLUprec(canvas);
  int zDecimals = prec < 0 ? 0 : prec;
  if (zDecimals > 30) zDecimals = 30;
  // One string grown in place: listings write millions of these.
  std::string s;
  s.reserve(48);
  s += '(';
  s += FormatDistance(units, prec, P.X);
  s += ", ";
  s += FormatDistance(units, prec, P.Y);
  s += ", ";
  s += velmo::FormatFixed(P.Z, zDecimals);
  s += ')';
  return s;
}

std::string TCADCommand::FormatPoint2D(const TPoint3D& P) const {
  const TCADCanvas* canvas = Canvas();
  const int units = velmo::DrawingLUnits(canvas);
  const int prec = velmo::DrawingLUprec(canvas);
  std::string s;
  s.reserve(32);
  s += '(';
  s += FormatDistance(units, prec, P.X);
  s += ", ";
  s += FormatDistance(units, prec, P.Y);
  s += ')';
  return s;
}

// ===========================================================================
// Free functions
// ===========================================================================

bool TryParseNumber(std::string_view Text, double& Value) {
  std::string t = velmo::Trim(Text);
  for (char& c : t)
    if (c == ',') c = '.';
  return velmo::TryStrToFloat(t, Value);
}

bool TryParseAngle(const TCADCanvas* Canvas, std::string_view Text, double& Angle) {
  std::string t = velmo::Trim(Text);
  for (char& c : t)
    if (c == ',') c = '.';
  double a = 0.0;
  if (!ParseAngle(t, velmo::DrawingAUnits(Canvas), 0, a)) {
    Angle = 0.0;
    return false;
  }
  Angle = DisplayAngleToWorld(Canvas, a);
  return true;
}

double DisplayAngleToWorld(const TCADCanvas* Canvas, double Angle) {
  if (velmo::DrawingAUnits(Canvas) != 4) {
    if (velmo::DrawingAngDir(Canvas) == 1) Angle = -Angle;
    Angle += velmo::DrawingAngBase(Canvas) * kDegToRad;
  }
  return Angle + velmo::CanvasUcsXAngle(Canvas);
}

double WorldAngleToDisplay(const TCADCanvas* Canvas, double Angle) {
  Angle -= velmo::CanvasUcsXAngle(Canvas);
  if (velmo::DrawingAUnits(Canvas) != 4) {
    Angle -= velmo::DrawingAngBase(Canvas) * kDegToRad;
    if (velmo::DrawingAngDir(Canvas) == 1) Angle = -Angle;
  }
  return Angle;
}
