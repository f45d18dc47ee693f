#include "CommandTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/UndoRedo.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADLine.h"
#include "entities/DrawObject.h"

namespace velmo::test {

// ===========================================================================
// TTestCanvasBridge
// ===========================================================================

void TTestCanvasBridge::SelectInRect(const TPoint& TopLeft, const TPoint& BottomRight, bool Crossing, bool Remove) {
  RectCalls.push_back({TopLeft, BottomRight, Crossing, Remove});
  TCommandCanvasBridge::SelectInRect(TopLeft, BottomRight, Crossing, Remove);
}

void TTestCanvasBridge::SelectByPolygon(const std::vector<TPoint3D>& Pts, int Kind, bool Remove) {
  PolygonCalls.push_back({Pts, Kind, Remove});
  TCommandCanvasBridge::SelectByPolygon(Pts, Kind, Remove);
}

void TTestCanvasBridge::SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Echo) {
  OsnapEchoes.push_back(Echo);
  TCommandCanvasBridge::SetOsnapOverride(Types, Mode3D, Echo);
}

bool TTestCanvasBridge::SetCurrentTool(TDrawTool Tool) {
  if (!BuiltInTools) return TCommandCanvasBridge::SetCurrentTool(Tool);
  ToolsSwitched.push_back(Tool);
  if (Canvas() != nullptr) Canvas()->DoMessage(ToolPrompt, clMsgPrompt, true);
  return true;
}

bool TTestCanvasBridge::StartWipeoutTool() {
  if (!BuiltInTools) return TCommandCanvasBridge::StartWipeoutTool();
  ToolsSwitched.push_back(dtWipeout);
  if (Canvas() != nullptr) Canvas()->DoMessage(ToolPrompt, clMsgPrompt, true);
  return true;
}

// ===========================================================================
// TCommandTestHarness
// ===========================================================================

TCommandTestHarness::TCommandTestHarness() {
  // The known view: one pixel per unit, drawing point (x, y) at pixel
  // (x, 1000 - y).
  Canvas.SetRulerVisible(false);
  Canvas.SetViewWindow(0, 1000, 0, 1000);
  SystemVars.AttachCanvas(&Canvas);
  CommandLine.LinkedCanvas = &Canvas;
  auto bridge = std::make_unique<TTestCanvasBridge>(&Canvas);
  Bridge = bridge.get();
  Helper = std::make_unique<TCADCommandLineHelper>(&CommandLine, &Canvas, std::move(bridge));
  Helper->SetSystemVars(&SystemVars);
  HistoryMark = CommandLine.HistoryLines().size();
}

TCommandTestHarness::~TCommandTestHarness() { Helper.reset(); }

void TCommandTestHarness::Type(const std::string& Text) {
  CommandLine.EditInput(Text);
  std::uint16_t key = VK_RETURN;
  CommandLine.InputKeyDown(key, ssNone);
}

void TCommandTestHarness::Esc() {
  std::uint16_t key = VK_ESCAPE;
  CommandLine.InputKeyDown(key, ssNone);
}

void TCommandTestHarness::Click(const TPoint3D& P, TMouseButton Button) {
  Bridge->SetCursorPoint(P);
  const TPoint s = Bridge->WorldToScreen(P);
  Bridge->MouseDown(Button, ssNone, s.X, s.Y);
}

void TCommandTestHarness::MoveCursor(const TPoint3D& P) {
  Bridge->SetCursorPoint(P);
  const TPoint s = Bridge->WorldToScreen(P);
  Bridge->MouseMove(ssNone, s.X, s.Y);
}

void TCommandTestHarness::ViewClick(const TPoint3D& P, TMouseButton Button, TShiftState Shift) {
  const TPoint s = Canvas.WorldToScreen(P);
  const TShiftState held = Button == mbLeft ? ssLeft : Button == mbRight ? ssRight : ssMiddle;
  Canvas.MouseMove(TCanvasMouseEvent{mbLeft, Shift, s.X, s.Y});
  Canvas.MouseDown(TCanvasMouseEvent{Button, Shift | held, s.X, s.Y});
  Canvas.MouseUp(TCanvasMouseEvent{Button, Shift, s.X, s.Y});
  // Far enough apart in time that two clicks are never a double click.
  Host.Now += 1000;
}

void TCommandTestHarness::ViewMove(const TPoint3D& P) {
  const TPoint s = Canvas.WorldToScreen(P);
  Canvas.MouseMove(TCanvasMouseEvent{mbLeft, ssNone, s.X, s.Y});
}

void TCommandTestHarness::Script(const std::vector<TScriptStep>& Steps) {
  for (std::size_t i = 0; i < Steps.size(); ++i) {
    Type(Steps[i].Input);
    EXPECT_EQ(Prompt(), Steps[i].Prompt) << "after step " << i + 1 << " \"" << Steps[i].Input << "\"";
  }
}

std::vector<std::string> TCommandTestHarness::Messages() const {
  const auto& lines = CommandLine.HistoryLines();
  const std::size_t from = std::min(HistoryMark, lines.size());
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

std::vector<TColor> TCommandTestHarness::MessageColours() const {
  const auto& colours = CommandLine.HistoryColors();
  const std::size_t from = std::min(HistoryMark, colours.size());
  return std::vector<TColor>(colours.begin() + static_cast<std::ptrdiff_t>(from), colours.end());
}

bool TCommandTestHarness::HasMessage(const std::string& Text) const {
  const auto m = Messages();
  return std::find(m.begin(), m.end(), Text) != m.end();
}

bool TCommandTestHarness::HasMessage(const std::string& Text, TColor Colour) const {
  const auto m = Messages();
  const auto c = MessageColours();
  for (std::size_t i = 0; i < m.size(); ++i)
    if (m[i] == Text && c[i] == Colour) return true;
  return false;
}

std::string TCommandTestHarness::LastMessage() const {
  const auto& lines = CommandLine.HistoryLines();
  return lines.empty() ? std::string() : lines.back();
}

void TCommandTestHarness::MarkHistory() { HistoryMark = CommandLine.HistoryLines().size(); }

int TCommandTestHarness::UndoCount() const { return Canvas.UndoManager->UndoCount(); }

std::string TCommandTestHarness::UndoText() const { return Canvas.UndoManager->UndoDescription(); }

std::string TCommandTestHarness::ActiveCommandPrompt() const {
  return Helper->Registry->ActiveCommand ? Helper->Registry->ActiveCommand->Prompt : std::string();
}

TDrawObject* TCommandTestHarness::AddLine(const TPoint3D& A, const TPoint3D& B) {
  return Add(std::make_unique<TCADLine>(nullptr, A, B));
}

}  // namespace velmo::test
