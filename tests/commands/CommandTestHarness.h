// The command test harness: a canvas with a fake host, the command-line
// model, the system-variable table, and the per-canvas wiring (context and
// registry with every command family registered), driven like a user:
//
//   TCommandTestHarness h;                 // families registered
//   h.Register("LINE", "L", MakeLineCmd);  // or test-only commands
//   h.Run("LINE");  h.Type("0,0");  h.Type("10,0");  h.Enter();
//   EXPECT_EQ(h.Prompt(), "Command:");
//   EXPECT_EQ(h.EntityCount(), 1);
//   EXPECT_TRUE(h.HasMessage("Line created.", clCmdSuccess));
//
// Typed lines go through the command line (alias resolution and echo, as a
// user's typing does); Line() passes a line to the registry directly, as
// scripts and tools do. Click() puts the cursor on a world point and presses
// the mouse there; ViewClick() is the user's press on the drawing view,
// through the canvas's own mouse handlers.
//
// The canvas's host has a fixed 1000 x 1000 pixel client area, the rulers
// are off and the view shows the window (0,1000)-(0,1000): one pixel per
// unit, y up, drawing point (x, y) at pixel (x, 1000 - y). Picking, window,
// polygon and fence selection, groups and the pick filter are the canvas's
// own. The seam is a TTestCanvasBridge, which records the area selections
// it passes on and stands in for the object-snap overrides the canvas does
// not have yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/CanvasHost.h"
#include "commands/framework/CADCommand.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "commands/sysvars/CADSystemVars.h"

namespace velmo::test {

class TCommandTestHost : public ICanvasHost {
 public:
  int Repaints = 0;
  int Width = 1000;
  int Height = 1000;
  std::int64_t Now = 0;
  TCursorShape Cursor = crDefault;
  void RequestRepaint() override { ++Repaints; }
  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  std::int64_t TickCount() const override { return Now; }
  void SetCursor(TCursorShape Shape) override { Cursor = Shape; }
};

// The canvas seam, recording what the registry asked of it.
class TTestCanvasBridge : public TCommandCanvasBridge {
 public:
  using TCommandCanvasBridge::TCommandCanvasBridge;

  struct TRectCall {
    TPoint TopLeft;
    TPoint BottomRight;
    bool Crossing;
    bool Remove;
  };
  struct TPolygonCall {
    std::vector<TPoint3D> Points;
    int Kind;
    bool Remove;
  };
  std::vector<TRectCall> RectCalls;
  std::vector<TPolygonCall> PolygonCalls;
  std::vector<std::string> OsnapEchoes;

  // Recorded, then done by the canvas.
  void SelectInRect(const TPoint& TopLeft, const TPoint& BottomRight, bool Crossing, bool Remove) override;
  void SelectByPolygon(const std::vector<TPoint3D>& Pts, int Kind, bool Remove) override;
  // Recorded, then kept by the bridge (the canvas has no overrides yet).
  void SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Echo) override;

  // With BuiltInTools set, the canvas stands in for one that switches to its
  // built-in tools: each switch is recorded, and the tool's banner and first
  // prompt (ToolPrompt) are written as the canvas would; unset, the bridge
  // answers as it does while the canvas has none.
  bool BuiltInTools = false;
  std::string ToolPrompt = "Specify first point:";
  std::vector<TDrawTool> ToolsSwitched;
  bool SetCurrentTool(TDrawTool Tool) override;
  bool StartWipeoutTool() override;
};

// A scripted step: the input and the prompt expected after it.
struct TScriptStep {
  std::string Input;
  std::string Prompt;
};

class TCommandTestHarness {
 public:
  // Canvas, command line, system variables (attached), wiring with the
  // command families registered.
  TCommandTestHarness();
  ~TCommandTestHarness();
  TCommandTestHarness(const TCommandTestHarness&) = delete;
  TCommandTestHarness& operator=(const TCommandTestHarness&) = delete;

  TCommandTestHost Host;
  TCADCanvas Canvas{&Host};
  TCADCommandLine CommandLine;
  TCADSystemVars SystemVars;
  std::unique_ptr<TCADCommandLineHelper> Helper;
  TTestCanvasBridge* Bridge = nullptr;  // owned by the registry

  TCADCommandRegistry& Registry() { return *Helper->Registry; }
  TCommandContext& Context() { return *Helper->Context; }

  template <class T>
  void Register(const std::string& Name, const std::string& Aliases = "", const std::string& Category = "Test",
                const std::string& Description = "") {
    Registry().RegisterCommand(Name, Aliases, Category, Description, CommandClassOf<T>());
  }

  // --- Driving ------------------------------------------------------------------------------
  // Types the text into the command line and presses Enter.
  void Type(const std::string& Text);
  void Run(const std::string& Text) { Type(Text); }
  void Keyword(const std::string& Text) { Type(Text); }
  void Enter() { Type(""); }
  void Esc();
  // A line for the registry without the command line (scripts, tools).
  void Line(const std::string& Text) { Registry().ProcessCommandLine(nullptr, Text); }
  // The cursor on P, then a press of the button there (the registry's
  // mouse hook, without the canvas's own handling).
  void Click(const TPoint3D& P, velmo::TMouseButton Button = velmo::mbLeft);
  // The user's press and release on the view at drawing point P (whole
  // units), after the pointer moved there: the canvas's handlers compute
  // the cursor point and call the running command's hooks.
  void ViewClick(const TPoint3D& P, velmo::TMouseButton Button = velmo::mbLeft, TShiftState Shift = ssNone);
  // The pointer moved over the view to drawing point P.
  void ViewMove(const TPoint3D& P);
  void RightClick() { Click(Bridge->CursorPoint(), velmo::mbRight); }
  void MoveCursor(const TPoint3D& P);
  // Each step typed; the prompt after it must be the step's (reported through
  // gtest with the step number).
  void Script(const std::vector<TScriptStep>& Steps);

  // --- Looking ------------------------------------------------------------------------------
  std::string Prompt() const { return CommandLine.PromptText; }
  // History lines added since the last MarkHistory (or since construction).
  std::vector<std::string> Messages() const;
  std::vector<TColor> MessageColours() const;
  bool HasMessage(const std::string& Text) const;
  bool HasMessage(const std::string& Text, TColor Colour) const;
  std::string LastMessage() const;
  void MarkHistory();
  int EntityCount() const { return Canvas.Objects().Count(); }
  TDrawObject* Entity(int Index) const { return Canvas.Objects()[Index]; }
  int SelectedCount() const { return Canvas.GetSelection().Count(); }
  int UndoCount() const;
  // The description of the record Undo would act on ("" when none).
  std::string UndoText() const;
  bool CommandActive() const { return Helper->Registry->IsCommandActive(); }
  std::string ActiveCommandPrompt() const;

  // Adds a line entity (with undo) and returns it.
  TDrawObject* AddLine(const TPoint3D& A, const TPoint3D& B);
  // Hands Entity to the drawing (with undo) and returns it; the drawing owns
  // it.
  template <class T>
  T* Add(std::unique_ptr<T> Entity) {
    T* e = Entity.get();
    Canvas.AddObject(std::move(Entity));
    return e;
  }

 private:
  std::size_t HistoryMark = 0;
};

}  // namespace velmo::test
