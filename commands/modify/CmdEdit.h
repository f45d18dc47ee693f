// What the modify commands share: their registration, the base of the
// commands whose prompts carry an option list (TOptionPromptCmd), the undo
// group of one command run (TCommandUndoGroup), the prompt formatting and
// parsing helpers, the copies with a transform, the civil-name rule of
// copies, the system-variable accessors and the corner geometry of CHAMFER
// and FILLET.
//
// The conventions every selection-based modify command follows (MOVE, COPY,
// ROTATE, SCALE, MIRROR, EXPLODE, ...): a command started with a selection
// uses it; otherwise it asks "Select objects:" and goes on when Enter ends a
// non-empty selection (an empty one ends it silently). A right click is
// Enter. Esc ends any preview, writes "*Cancel*" in red and finishes. Errors
// are red and re-prompt; they never end a command.
//
// One run is one undo step. A command pushes the records of its run only
// through the canvas, and takes back only records it filed itself: the
// records are claimed by identity (TCADCanvas::TakeBackRecord), never as
// "the newest record", so a record another command or a script filed in
// between is never taken or undone by mistake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"
#include "core/Geometry.h"
#include "entities/DrawObject.h"

class TCADCanvas;
class TCADCommandRegistry;
class TCommand;
class TCompositeCommand;
class TCADPolyline;

// Command-line colours of the modify commands.
inline constexpr TColor clModifyNote = 0x800000;       // settings lines, notes, "completely undone"
inline constexpr TColor clModifyPartial = 0x60C0;      // nothing or not everything could be done
inline constexpr TColor clModifyInfoBlack = 0;         // PEDIT's information lines

// Enters rows 1 to 14 of the modify commands' table into a registry, in the
// table's order, as far as their commands exist (TRIM, EXTEND, CHAMFER and
// FILLET join with their commands).
void RegisterEditCommands(TCADCommandRegistry& Registry);

// --- Keyword matching -------------------------------------------------------------------

// The option of Options ("/"-separated) that Text names, as written in the
// list; "" when none. Blanks are ignored in the answer and in the options;
// an option matches by its capitals ("T" for "cuTting edges") or by a
// prefix at least as long as the position of its last capital.
std::string MatchOptionKeyword(const std::string& Text, const std::string& Options);

// --- TOptionPromptCmd ---------------------------------------------------------------------

// The base of the commands whose prompts carry an option list (OFFSET; TRIM,
// EXTEND, CHAMFER and FILLET later). Each operation of such a command is one
// undo step of its own; its Undo option takes them back one at a time.
class TOptionPromptCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;

  std::string Options;          // the option list of the prompt on show
  std::int32_t UndoSteps = 0;   // steps of this run not yet undone by its Undo option

  void SetOptionPrompt(const std::string& Msg, const std::string& AOptions);
  void SetOptionPointPrompt(const std::string& Msg, const std::string& AOptions);
  void SetOptionSelectPrompt(const std::string& Msg, const std::string& AOptions);
  std::string MatchCurrentOption(const std::string& Text) const { return MatchOptionKeyword(Text, Options); }
  bool AcceptsTokenStream() override { return true; }
  bool IsOwnKeyword(const std::string& Text) override;

  // A step of this run was filed as Record (the record now on the undo
  // list): UndoSteps grows by one.
  void RecordStep(const TCommand* Record);
  // With no step left: "Command has been completely undone." in dark blue.
  // Otherwise the run's newest step is undone when it is still the newest
  // record of the drawing; when something else was filed after it, the
  // run's steps are forgotten (UndoSteps 0) and nothing is undone.
  void UndoLastStep();

 private:
  std::vector<const TCommand*> StepRecords;
};

// --- TCommandUndoGroup ------------------------------------------------------------------

// The undo records one command run filed, so that the run can undo its own
// last step and end as one undo step.
class TCommandUndoGroup {
 public:
  TCommandUndoGroup(TCADCanvas* ACanvas, std::string ADescription)
      : Canvas(ACanvas), Description(std::move(ADescription)) {}

  TCADCanvas* Canvas;                  // not owned
  std::vector<const TCommand*> Records;  // in the order filed; owned by the undo manager
  std::string Description;

  // nullptr is ignored.
  void Remember(const TCommand* Record);
  // The newest remembered record is undone (True) when it is the newest
  // record of the drawing; otherwise the remembered list is emptied and
  // nothing is undone (False).
  bool UndoLast();
  // Two or more remembered records that are still the newest records of the
  // drawing, in order, become one composite record with Description; any
  // other state leaves the undo list unchanged. Records is emptied.
  void Collapse();
};

// --- System variables through the command's context -------------------------------------------

double GetSysVarNumber(const TCommandContext* Context, const std::string& Name, double Default);
bool GetSysVarBool(const TCommandContext* Context, const std::string& Name, bool Default);
void SetSysVarNumber(const TCommandContext* Context, const std::string& Name, double Value);

// --- Formatting and parsing -----------------------------------------------------------------

// An angle (radians) for a prompt default in the drawing's AUNITS and AUPREC.
// Relative angles are always normalised to [0, 360); an absolute one is
// negated for a clockwise ANGDIR when normalised. A value that would print
// as 360 prints as 0.
std::string FormatAngleForPrompt(const TCADCanvas* Canvas, bool Normalise, bool Relative, double Angle);
// "x, y, z", each by the drawing's LUNITS and LUPREC.
std::string FormatDisplacement(const TCADCanvas* Canvas, const TPoint3D& Vector);
// The factor with LUPREC decimals (0..8).
std::string FormatScaleFactor(const TCADCanvas* Canvas, double Value);
// "0.########": at most eight decimals, no trailing zeros or point.
std::string FormatPlainNumber(double Value);
std::string YesNoText(bool Value);
// "x,y" or "x,y,z", an optional leading "@"; "." decimals.
bool ParseDisplacement(const std::string& Text, TPoint3D& Vector);
// COPY's mOde keyword: "O", or 2 to 4 leading letters of "MODE".
bool IsModeKeyword(const std::string& Text);

// --- Copies with a transform -----------------------------------------------------------------

enum class TCopyTransform : std::uint8_t { Move = 0, Rotate = 1, Scale = 2 };

// A clone of each entity, moved by Param (Move), rotated about Param by Value
// radians (Rotate) or scaled about Param by Value (Scale), is added to the
// drawing; the add records join Group. Copies keep every attribute, get a
// handle of their own, and copied terrain surfaces and alignments a free
// name. Entities whose Clone gives nothing are skipped. Returns the copies
// made. The additions run inside one update block of the canvas.
int AddTransformedCopies(TCADCanvas* Canvas, TCompositeCommand& Group, const std::vector<TDrawObject*>& Entities,
                         TCopyTransform Kind, const TPoint3D& Param, double Value);
// Count 0: Group is dropped and nullptr returned. Otherwise Group is filed
// as one undo step, the drawing marked modified and repainted; the filed
// record is returned.
const TCommand* CommitCopyGroup(TCADCanvas* Canvas, std::unique_ptr<TCompositeCommand> Group, int Count);

// A copied terrain surface or alignment named like another of its kind in
// the drawing takes the first free name "%s (%d)"; every other entity is
// left alone.
void MakeCivilNameUnique(TCADCanvas* Canvas, TDrawObject* Entity);
// Another entity of the same civil kind as Entity carries Name (ASCII case
// ignored).
bool CivilNameTaken(TCADCanvas* Canvas, const TDrawObject* Entity, const std::string& Name);

// --- Undo and erase --------------------------------------------------------------------------

// Records (filed in this order and still the newest of the drawing) become
// one composite step with Description; with fewer than two records, or when
// they are not the newest, nothing changes.
void GroupLastUndoRecords(TCADCanvas* Canvas, const std::vector<const TCommand*>& Records, const std::string& Description);
// The entity alone is selected and erased as one undo step.
void EraseSingleEntity(TCADCanvas* Canvas, TDrawObject* Entity);

// --- Corner geometry of CHAMFER and FILLET (XY only) ---------------------------------------

// The callback of TreatPolylineCorners: for a corner of angle Theta (0 <
// Theta < pi) with cosine CosTheta, the cut-back A on the incoming and B on
// the outgoing segment and the bulge of the joining segment; False leaves
// the vertex.
using CornerTreatmentFunc =
    std::function<bool(TCADCommand* Command, double Theta, double CosTheta, double& A, double& B, double& Bulge)>;

// The unit direction of the line (vertex 0 to 1) pointing from From towards
// Toward.
TPoint3D LineDirectionToward(const TDrawObject& Line, const TPoint3D& From, const TPoint3D& Toward);
// The corner of two infinite lines and each line's direction from it towards
// its pick; False for a line of length 1e-12 or less or parallel lines.
bool CornerOfTwoLines(const TDrawObject& Line1, const TDrawObject& Line2, const TPoint3D& Pick1,
                      const TPoint3D& Pick2, TPoint3D& Corner, TPoint3D& Dir1, TPoint3D& Dir2);
// The larger projection of the line's endpoints from Corner onto Dir.
double FarExtentAlong(const TDrawObject& Line, const TPoint3D& Corner, const TPoint3D& Dir);
// The endpoint nearer to Corner along Dir becomes NewPoint.
void MoveNearEndpoint(TDrawObject& Line, const TPoint3D& Corner, const TPoint3D& Dir, const TPoint3D& NewPoint);
// The new corner entity takes the sources' colour, linetype, width and
// layer when they share a layer; otherwise the current layer and its colour.
void ApplyCornerAttributes(TCADCanvas* Canvas, TDrawObject& NewEntity, const TDrawObject& Source1,
                           const TDrawObject& Source2);
// Treats every eligible corner of the polyline (one undo step when any was
// cut); Skipped counts corners whose cut-backs do not fit. Returns the
// corners treated.
int TreatPolylineCorners(TCADCanvas* Canvas, TCADPolyline& Polyline, const CornerTreatmentFunc& Func,
                         TCADCommand* Command, int& Skipped);

// --- Helpers of the selection-based commands ----------------------------------------------------

namespace velmo {

// The canvas selection in selection order (empty without a canvas).
std::vector<TDrawObject*> SelectedEntities(const TCADCommand& Command);
bool HasSelection(const TCADCommand& Command);
// The number of undo records of the command's drawing (0 without one).
int UndoRecordCount(const TCADCanvas* Canvas);
// The newest undo record of the drawing, nullptr when none.
const TCommand* NewestUndoRecord(const TCADCanvas* Canvas);
// The canvas's transform preview of the selection (kinds 1 move, 2 copy,
// 3 rotate, 4 scale), its current point and its end; nothing without a
// canvas.
void BeginCommandPreview(const TCADCommand& Command, int Kind, const TPoint3D& Base, double Value);
void UpdateCommandPreview(const TCADCommand& Command, const TPoint3D& P);
void EndCommandPreview(const TCADCommand& Command);
// A clone of Entity that is a new entity of its own (no handle) for a copy;
// nullptr when the kind cannot be cloned.
std::unique_ptr<TDrawObject> CloneForCopy(TDrawObject& Entity);

}  // namespace velmo
