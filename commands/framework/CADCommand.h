// TCADCommand, the base of every interactive command, and TCommandContext,
// the one object through which a command reaches its surroundings.
//
// The registry (CADCommandRegistry.h) creates one command object per run
// through the command's factory, calls Execute once with the rest of the
// typed line, then delivers points, keywords, numbers and selection sets
// until the command reports Finished, and frees it.
//
// A command sets InputMode and its prompt for each question it asks:
//   SetPrompt(...)                      text answers (keywords, numbers, names)
//   SetPointPrompt(..., DirectDistance) a point (InputMode 3)
//   SetPointOrNumberPrompt(...)         a point, or a number given as text
//   InputMode := 4 and "Select objects:" an object selection (the registry runs it)
// and calls Finish (or FinishKeepPrompt) when done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "canvas/CanvasEvents.h"
#include "core/Geometry.h"
#include "render/CADRenderContext.h"

class TCADCanvas;
class TCADCommandLine;
class TCADSystemVars;
class TCADCommandRegistry;
class TCommandContext;

// Command-line message colours.
inline constexpr TColor clCmdError = 255;              // errors, refusals, "Cancelled."
inline constexpr TColor clCmdSuccess = 32768;          // completed actions
inline constexpr TColor clCmdNoDialog = 0x60C0;        // a dialog is not available
inline constexpr TColor clCmdStartupNote = 0x808080;   // start-up notes
inline constexpr TColor clCmdDefaultColor = 0x20000000;  // neutral report lines

// Input modes of a command.
inline constexpr std::int32_t imNone = 0;
inline constexpr std::int32_t imText = 2;
inline constexpr std::int32_t imPoint = 3;
inline constexpr std::int32_t imSelection = 4;

class TCADCommand {
 public:
  // The virtual constructor: stores the context, InputMode 0, Finished and
  // KeepPromptOnFinish cleared.
  explicit TCADCommand(TCommandContext* AContext);
  virtual ~TCADCommand();
  TCADCommand(const TCADCommand&) = delete;
  TCADCommand& operator=(const TCADCommand&) = delete;

  // --- Fields in declared order -------------------------------------------------------
  bool Finished = false;            // ended; freed after the current input
  bool KeepPromptOnFinish = false;  // no "Command:" prompt when it ends
  bool DirectDistance = false;      // a bare number at the point prompt is a distance
  std::string Prompt;
  bool FreeTextPrompt = false;      // blanks belong to the answer; no tokens
  bool AcceptNumber = false;        // a number at the point prompt goes to TextInput
  std::int32_t PointCount = 0;      // points delivered so far
  bool HasBasePoint = false;
  TPoint3D BasePoint{};
  double BaseValue = 0.0;
  TCommandContext* Context = nullptr;  // not owned
  std::int32_t InputMode = imNone;

  // --- Virtual operations ---------------------------------------------------------------
  // True: a line typed at a point prompt may be read as coordinates.
  virtual bool WantsPointFromText();
  // Forwards to MouseClick with the left button.
  virtual void PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y);
  // Starts the command; Args is the rest of the typed line, trimmed.
  virtual void Execute(const std::string& Args) = 0;
  // A keyword, number, name, or the empty text for Enter. Base: nothing.
  virtual void TextInput(const std::string& Text);
  // A click on the canvas not taken as a point. Base: nothing.
  virtual void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X,
                          int Y);
  // The cursor's world point, for previews. Base: nothing.
  virtual void MouseMove(const TPoint3D& P, velmo::TShiftState Shift);
  // Esc. Base: Finish.
  virtual void Cancel();
  // True lets the registry split a typed line into tokens and deliver them
  // one by one, and lets a full command name typed meanwhile end this one.
  virtual bool AcceptsTokenStream();
  // Text is one of the command's own option words.
  virtual bool IsOwnKeyword(const std::string& Text);

  // --- Operations ---------------------------------------------------------------------------
  // Clears DirectDistance, HasBasePoint and AcceptNumber, sets
  // FreeTextPrompt, stores and shows the prompt. InputMode is unchanged.
  void SetPrompt(const std::string& Msg);
  void SetPointPrompt(const std::string& Msg, bool ADirectDistance);
  void SetPointOrNumberPrompt(const std::string& Msg);
  // After the prompt (SetPrompt clears it).
  void SetBasePoint(const TPoint3D& P, double Value);
  // A history line in that colour; nothing without a command line.
  void Message(std::string Text, TColor Colour);
  void Finish();
  void FinishKeepPrompt();
  // Takes the entities on locked layers out of the selection and reports
  // how many, in red, when there were any.
  void LockedObjectsNote();

  // The option of a "/"-separated list that Answer names ("" when none):
  // by its capitals ("X" for "eXit") or by a prefix at least as long as the
  // position of its last capital.
  static void MatchOption(std::string& Match, const std::string& Answer, const std::string& Options);
  // The prompt asks for free text ("enter text", "file name", ...).
  static bool IsFreeTextPrompt(std::string_view Msg);

  // Lengths and points in the drawing's LUNITS and LUPREC.
  std::string FormatLength(double Value) const;
  // Converted into the current UCS, then as FormatWorldPoint.
  std::string FormatPoint(const TPoint3D& P) const;
  // Converted into the current UCS, then as FormatPoint2D.
  std::string FormatUcsPoint(const TPoint3D& P) const;
  // "(x, y, z)": x and y as lengths, z plain with LUPREC decimals.
  std::string FormatWorldPoint(const TPoint3D& P) const;
  // "(x, y)" as lengths.
  std::string FormatPoint2D(const TPoint3D& P) const;

  TCADCanvas* Canvas() const;
};

// The class reference of a command: makes a new command on a context.
using TCADCommandClass = std::function<std::unique_ptr<TCADCommand>(TCommandContext* Context)>;

template <class T>
TCADCommandClass CommandClassOf() {
  return [](TCommandContext* Context) -> std::unique_ptr<TCADCommand> { return std::make_unique<T>(Context); };
}

// Host handlers: nil until the host sets them. Handlers called with no
// arguments of their own get no sender.
using TCommandHostHandler = std::function<void()>;
// A named host action ("HasFileName", "Open", "New:<file>", ...); True when
// handled.
using TCommandHostAction = std::function<bool(const std::string& Action)>;
// The point-cloud import dialog: True with the chosen file and options.
using TImportPointCloudHandler = std::function<bool(std::string& FileName, std::string& Options)>;

class TCommandContext {
 public:
  TCommandContext() = default;
  TCommandContext(const TCommandContext&) = delete;
  TCommandContext& operator=(const TCommandContext&) = delete;

  TCADCanvas* Canvas = nullptr;             // set by the wiring
  TCADCommandLine* CommandLine = nullptr;   // set by the wiring
  TCADSystemVars* SystemVars = nullptr;     // set by the host; nil until then
  TCADCommandRegistry* Registry = nullptr;  // set by the registry's constructor
  TCommandHostHandler OnDimStyle;
  TCommandHostHandler OnPlot;
  TCommandHostHandler OnPlotPdf;
  TCommandHostHandler OnNew;
  TCommandHostHandler OnQNew;
  TCommandHostHandler OnClose;
  TCommandHostHandler OnQSave;
  TCommandHostHandler OnSaveAs;
  TCommandHostHandler OnQuit;
  TCommandHostAction OnHostAction;
  TCommandHostHandler OnPlotAll;
  TCommandHostHandler OnPageSetup;
  TCommandHostHandler OnMapSettings;
  TImportPointCloudHandler OnImportPointCloud;
  // Style-manager hooks that the style commands try before their own
  // fallbacks (the dialog module's procedure, or the host actions
  // "TextStyle" and "PointStyle"). The wiring offers no setter for them, so
  // they stay nil unless a host assigns them directly.
  TCommandHostHandler OnTextStyle;
  TCommandHostHandler OnPointStyle;
  TCommandHostHandler OnTableStyle;
  TCommandHostHandler OnPlotStyle;
  TCommandHostHandler OnAlignmentStyle;
  TCommandHostHandler OnSurfaceStyle;
  TCommandHostHandler OnSurveyPointStyle;
  TCommandHostHandler OnElevTrack;
  TCommandHostHandler OnPcElevTrack;
  TCommandHostHandler OnAddSampleEntities;
  TCommandHostHandler OnAddTunnelSection;
  TCommandHostHandler OnAddRealTunnelSection;
};

// Trimmed, every "," read as ".", "." decimal separator whatever the locale:
// "1,5" is 1.5 and "1,000" is 1.0. False (Value 0) when it does not parse.
bool TryParseNumber(std::string_view Text, double& Value);
// An angle typed in the drawing's AUNITS (decimal degrees, d/m/s, grads,
// radians, bearings), "," read as ".", converted to world radians.
bool TryParseAngle(const TCADCanvas* Canvas, std::string_view Text, double& Angle);
// A displayed angle (radians, measured as the drawing shows angles) to a
// world angle: except for bearings (AUNITS 4), negated for clockwise ANGDIR
// and ANGBASE added; in every unit the UCS X-axis angle added.
double DisplayAngleToWorld(const TCADCanvas* Canvas, double Angle);
// The exact inverse.
double WorldAngleToDisplay(const TCADCanvas* Canvas, double Angle);
