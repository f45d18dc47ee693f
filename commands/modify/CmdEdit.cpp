#include "commands/modify/CmdEdit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/CanvasAccess.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/modify/CmdChamferFillet.h"
#include "commands/modify/CmdExplode.h"
#include "commands/modify/CmdMirror.h"
#include "commands/modify/CmdMove.h"
#include "commands/modify/CmdOffset.h"
#include "commands/modify/CmdPedit.h"
#include "commands/modify/CmdRotateScale.h"
#include "commands/modify/CmdTrimExtend.h"
#include "commands/modify/ModifyKinds.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADPolyline.h"
#include "entities/Layer.h"

// ===========================================================================
// Registration
// ===========================================================================

void RegisterEditCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("MOVE", "M", "Edit", "Move selected objects", CommandClassOf<TMoveCmd>());
  Registry.RegisterCommand("COPY", "CO,CP", "Edit", "Copy selected objects", CommandClassOf<TCopyCmd>());
  Registry.RegisterCommand("ROTATE", "RO", "Edit", "Rotate selected objects", CommandClassOf<TRotateCmd>());
  Registry.RegisterCommand("SCALE", "SC", "Edit", "Scale selected objects", CommandClassOf<TScaleCmd>());
  Registry.RegisterCommand("OFFSET", "O", "Edit", "Offset an object", CommandClassOf<TOffsetCmd>());
  Registry.RegisterCommand("MIRROR", "MI", "Edit", "Mirror selected objects", CommandClassOf<TMirrorCmd>());
  Registry.RegisterCommand("TRIM", "TR", "Edit", "Trim object to edge", CommandClassOf<TTrimCmd>());
  Registry.RegisterCommand("EXTEND", "EX", "Edit", "Extend object to edge", CommandClassOf<TExtendCmd>());
  Registry.RegisterCommand("CHAMFER", "CHA", "Edit", "Chamfer two lines", CommandClassOf<TChamferCmd>());
  Registry.RegisterCommand("FILLET", "F", "Edit", "Fillet two lines/arcs", CommandClassOf<TFilletCmd>());
  Registry.RegisterCommand("PEDIT", "PE", "Edit", "Edit polyline", CommandClassOf<TPeditCmd>());
  Registry.RegisterCommand("EXPLODE", "", "Edit", "Explode blocks/multilines", CommandClassOf<TExplodeCmd>());
  Registry.RegisterCommand("XPLODE", "", "Edit",
                           "Explode with the color, layer, linetype or lineweight of the pieces chosen",
                           CommandClassOf<TXplodeCmd>());
  Registry.RegisterCommand("NCOPY", "", "Edit", "Copy objects nested in blocks", CommandClassOf<TNCopyCmd>());
}

// ===========================================================================
// Keyword matching
// ===========================================================================

std::string MatchOptionKeyword(const std::string& Text, const std::string& Options) {
  std::string input;
  for (char c : velmo::AsciiUpper(velmo::Trim(Text)))
    if (c != ' ') input += c;
  if (input.empty()) return {};
  const std::string list = Options + "/";
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t slash = list.find('/', start);
    const std::string option = list.substr(start, slash - start);
    start = slash + 1;
    if (option.empty()) continue;
    std::string full, caps;
    std::size_t lastCap = 0;
    for (char c : option) {
      if (c == ' ') continue;
      if (c >= 'A' && c <= 'Z') {
        caps += c;
        lastCap = full.size() + 1;
      }
      full += velmo::AsciiUpper(std::string(1, c));
    }
    if (input == caps) return option;
    const std::size_t need = std::max<std::size_t>(lastCap, 1);
    if (input.size() >= need && input.size() <= full.size() && full.compare(0, input.size(), input) == 0)
      return option;
  }
  return {};
}

// ===========================================================================
// TOptionPromptCmd
// ===========================================================================

void TOptionPromptCmd::SetOptionPrompt(const std::string& Msg, const std::string& AOptions) {
  Options = AOptions;
  InputMode = imText;
  SetPrompt(Msg);
}

void TOptionPromptCmd::SetOptionPointPrompt(const std::string& Msg, const std::string& AOptions) {
  Options = AOptions;
  SetPointPrompt(Msg, false);
}

void TOptionPromptCmd::SetOptionSelectPrompt(const std::string& Msg, const std::string& AOptions) {
  Options = AOptions;
  InputMode = imSelection;
  SetPrompt(Msg);
}

bool TOptionPromptCmd::IsOwnKeyword(const std::string& Text) { return !MatchOptionKeyword(Text, Options).empty(); }

void TOptionPromptCmd::RecordStep(const TCommand* Record) {
  if (Record == nullptr) return;
  StepRecords.push_back(Record);
  ++UndoSteps;
}

void TOptionPromptCmd::UndoLastStep() {
  if (UndoSteps <= 0 || StepRecords.empty()) {
    UndoSteps = 0;
    StepRecords.clear();
    Message("Command has been completely undone.", clModifyNote);
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && velmo::NewestUndoRecord(canvas) == StepRecords.back()) {
    canvas->Undo();
    StepRecords.pop_back();
    --UndoSteps;
    return;
  }
  // Something else was filed after this run's last step: that record is
  // not this command's to take back.
  StepRecords.clear();
  UndoSteps = 0;
}

// ===========================================================================
// TCommandUndoGroup
// ===========================================================================

void TCommandUndoGroup::Remember(const TCommand* Record) {
  if (Record != nullptr) Records.push_back(Record);
}

bool TCommandUndoGroup::UndoLast() {
  if (Records.empty()) return false;
  if (Canvas != nullptr && velmo::NewestUndoRecord(Canvas) == Records.back()) {
    Records.pop_back();
    Canvas->Undo();
    return true;
  }
  Records.clear();
  return false;
}

void TCommandUndoGroup::Collapse() {
  GroupLastUndoRecords(Canvas, Records, Description);
  Records.clear();
}

void GroupLastUndoRecords(TCADCanvas* Canvas, const std::vector<const TCommand*>& Records, const std::string& Description) {
  if (Canvas == nullptr || Records.size() < 2) return;
  TUndoManager& undo = *Canvas->UndoManager;
  const int n = undo.UndoCount();
  const int k = static_cast<int>(Records.size());
  if (n < k) return;
  // The run's records must be the newest ones, in the order filed.
  for (int i = 0; i < k; ++i)
    if (undo.GetUndo(n - k + i) != Records[static_cast<std::size_t>(i)]) return;
  auto group = std::make_unique<TCompositeCommand>(Description);
  for (const TCommand* r : Records) group->Add(undo.Extract(r));
  undo.AddExecuted(std::move(group));
}

void EraseSingleEntity(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas == nullptr || Entity == nullptr) return;
  Canvas->ClearSelection();
  Canvas->SelectObject(Entity);
  if (Canvas->GetSelection().Count() > 0) Canvas->EraseSelection();
}

// ===========================================================================
// System variables
// ===========================================================================

double GetSysVarNumber(const TCommandContext* Context, const std::string& Name, double Default) {
  if (Context == nullptr || Context->SystemVars == nullptr) return Default;
  if (Context->SystemVars->FindVar(Name) == nullptr) return Default;
  return Context->SystemVars->GetValue(Name);
}

bool GetSysVarBool(const TCommandContext* Context, const std::string& Name, bool Default) {
  return GetSysVarNumber(Context, Name, Default ? 1.0 : 0.0) != 0.0;
}

void SetSysVarNumber(const TCommandContext* Context, const std::string& Name, double Value) {
  if (Context == nullptr || Context->SystemVars == nullptr) return;
  Context->SystemVars->SetValue(Name, Value);
}

// ===========================================================================
// Formatting and parsing
// ===========================================================================

std::string FormatAngleForPrompt(const TCADCanvas* Canvas, bool Normalise, bool Relative, double Angle) {
  const int p = std::clamp(velmo::DrawingAUprec(Canvas), 0, 8);
  double d = Angle * 180.0 / std::numbers::pi;
  if (Relative) Normalise = true;
  if (!Relative && Normalise && velmo::DrawingAngDir(Canvas) == 1) d = -d;
  if (Normalise) d -= 360.0 * std::floor(d / 360.0);
  const double half = 0.5 * std::pow(10.0, -p);
  if (std::fabs(d) < half || (Normalise && d > 360.0 - half)) d = 0.0;
  const int units = velmo::DrawingAUnits(Canvas);
  if (units == 0) return velmo::FormatFixed(d, p);
  return FormatAngle(units, p, 0, d * std::numbers::pi / 180.0, 0.0);
}

std::string FormatDisplacement(const TCADCanvas* Canvas, const TPoint3D& Vector) {
  const int units = velmo::DrawingLUnits(Canvas), prec = velmo::DrawingLUprec(Canvas);
  return FormatDistance(units, prec, Vector.X) + ", " + FormatDistance(units, prec, Vector.Y) + ", " +
         FormatDistance(units, prec, Vector.Z);
}

std::string FormatScaleFactor(const TCADCanvas* Canvas, double Value) {
  return velmo::FormatFixed(Value, std::clamp(velmo::DrawingLUprec(Canvas), 0, 8));
}

std::string FormatPlainNumber(double Value) { return velmo::FormatFloat("0.########", Value); }

std::string YesNoText(bool Value) { return Value ? "Yes" : "No"; }

bool ParseDisplacement(const std::string& Text, TPoint3D& Vector) {
  Vector = TPoint3D{};
  std::string t = velmo::Trim(Text);
  if (!t.empty() && t.front() == '@') t.erase(0, 1);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = t.find(',', start);
    pieces.push_back(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (pieces.size() != 2 && pieces.size() != 3) return false;
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (!velmo::TryStrToFloat(velmo::Trim(pieces[i]), v[i])) return false;
  Vector = TPoint3D{v[0], v[1], v[2]};
  return true;
}

bool IsModeKeyword(const std::string& Text) {
  const std::string t = velmo::AsciiUpper(velmo::Trim(Text));
  if (t == "O") return true;
  return t.size() >= 2 && t.size() <= 4 && std::string("MODE").compare(0, t.size(), t) == 0;
}

// ===========================================================================
// Copies with a transform
// ===========================================================================

int AddTransformedCopies(TCADCanvas* Canvas, TCompositeCommand& Group, const std::vector<TDrawObject*>& Entities,
                         TCopyTransform Kind, const TPoint3D& Param, double Value) {
  if (Canvas == nullptr) return 0;
  Canvas->BeginUpdate();
  velmo::TScopeExit endUpdate([Canvas] { Canvas->EndUpdate(); });
  Group.Records.reserve(Group.Records.size() + Entities.size());
  int count = 0;
  for (TDrawObject* e : Entities) {
    if (e == nullptr) continue;
    std::unique_ptr<TDrawObject> copy = velmo::CloneForCopy(*e);
    if (!copy) continue;
    switch (Kind) {
      case TCopyTransform::Move:
        copy->Move(Param);
        break;
      case TCopyTransform::Rotate:
        // A kind that cannot hold the turned shape becomes another first.
        if (std::unique_ptr<TDrawObject> other = velmo::RotateAsOtherKind(*copy, Value)) copy = std::move(other);
        copy->Rotate(Param, Value);
        break;
      case TCopyTransform::Scale:
        copy->Scale(Param, Value);
        break;
    }
    MakeCivilNameUnique(Canvas, copy.get());
    // Exactly the record this addition made joins the group.
    const TCommand* record = Canvas->AddObject(std::move(copy));
    Group.Add(Canvas->TakeBackRecord(record));
    ++count;
  }
  return count;
}

const TCommand* CommitCopyGroup(TCADCanvas* Canvas, std::unique_ptr<TCompositeCommand> Group, int Count) {
  if (Canvas == nullptr || Count == 0 || !Group) return nullptr;
  const TCommand* filed = Group.get();
  Canvas->UndoManager->AddExecuted(std::move(Group));
  Canvas->Modified();
  Canvas->Invalidate();
  // A history limit of 0 drops the record at once.
  return velmo::NewestUndoRecord(Canvas) == filed ? filed : nullptr;
}

namespace {

// The civil kinds whose names must stay unique: terrain surfaces and
// alignments, told by the document index's lists.
constexpr std::uint32_t kCivilNamedLists =
    (1u << TDocumentIndex::tlSurfaces) | (1u << TDocumentIndex::tlAlignments);

}  // namespace

bool CivilNameTaken(TCADCanvas* Canvas, const TDrawObject* Entity, const std::string& Name) {
  if (Canvas == nullptr || Entity == nullptr) return false;
  const std::uint32_t kind = TDocumentIndex::TypedListMask(Entity) & kCivilNamedLists;
  if (kind == 0) return false;
  const TDrawObjectList& list =
      (kind & (1u << TDocumentIndex::tlSurfaces)) != 0 ? Canvas->GetSurfaces() : Canvas->GetAlignments();
  for (TDrawObject* other : list) {
    if (other == Entity) continue;
    std::string name;
    other->GetName(name);
    if (velmo::SameTextAscii(name, Name)) return true;
  }
  return false;
}

void MakeCivilNameUnique(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas == nullptr || Entity == nullptr) return;
  if ((TDocumentIndex::TypedListMask(Entity) & kCivilNamedLists) == 0) return;
  std::string name;
  Entity->GetName(name);
  if (!CivilNameTaken(Canvas, Entity, name)) return;
  for (int n = 1;; ++n) {
    const std::string candidate = velmo::Format("%s (%d)", {name, n});
    if (!CivilNameTaken(Canvas, Entity, candidate)) {
      Entity->SetName(candidate);
      return;
    }
  }
}

// ===========================================================================
// Corner geometry
// ===========================================================================

TPoint3D LineDirectionToward(const TDrawObject& Line, const TPoint3D& From, const TPoint3D& Toward) {
  const TPoint3D a = Line.GetPoint(0), b = Line.GetPoint(1);
  TPoint3D d{b.X - a.X, b.Y - a.Y, 0.0};
  const double len = std::hypot(d.X, d.Y);
  if (len > 0.0) d = TPoint3D{d.X / len, d.Y / len, 0.0};
  if ((Toward.X - From.X) * d.X + (Toward.Y - From.Y) * d.Y < 0.0) d = TPoint3D{-d.X, -d.Y, 0.0};
  return d;
}

bool CornerOfTwoLines(const TDrawObject& Line1, const TDrawObject& Line2, const TPoint3D& Pick1,
                      const TPoint3D& Pick2, TPoint3D& Corner, TPoint3D& Dir1, TPoint3D& Dir2) {
  const TPoint3D a = Line1.GetPoint(0), b = Line1.GetPoint(1), c = Line2.GetPoint(0), d = Line2.GetPoint(1);
  if (Distance2D(a, b) <= 1e-12 || Distance2D(c, d) <= 1e-12) return false;
  double t = 0.0, u = 0.0;
  if (!LineIntersection2D(a, b, c, d, Corner, t, u)) return false;
  Dir1 = LineDirectionToward(Line1, Corner, Pick1);
  Dir2 = LineDirectionToward(Line2, Corner, Pick2);
  return true;
}

double FarExtentAlong(const TDrawObject& Line, const TPoint3D& Corner, const TPoint3D& Dir) {
  const auto along = [&](const TPoint3D& P) { return (P.X - Corner.X) * Dir.X + (P.Y - Corner.Y) * Dir.Y; };
  return std::max(along(Line.GetPoint(0)), along(Line.GetPoint(1)));
}

void MoveNearEndpoint(TDrawObject& Line, const TPoint3D& Corner, const TPoint3D& Dir, const TPoint3D& NewPoint) {
  const auto along = [&](const TPoint3D& P) { return (P.X - Corner.X) * Dir.X + (P.Y - Corner.Y) * Dir.Y; };
  const double p0 = along(Line.GetPoint(0)), p1 = along(Line.GetPoint(1));
  if (std::isnan(p0) || std::isnan(p1)) {
    Line.SetPoint(1, NewPoint);
    return;
  }
  Line.SetPoint(p1 < p0 ? 1 : 0, NewPoint);
}

void ApplyCornerAttributes(TCADCanvas* Canvas, TDrawObject& NewEntity, const TDrawObject& Source1,
                           const TDrawObject& Source2) {
  if (Source1.Layer == Source2.Layer) {
    NewEntity.Color = Source1.Color;
    NewEntity.LineType = Source1.LineType;
    NewEntity.Lineweight = Source1.Lineweight;
    NewEntity.SetLayer(Source1.Layer);
    return;
  }
  TLayer* current = Canvas != nullptr ? Canvas->GetCurrentLayer() : nullptr;
  if (current == nullptr) return;
  NewEntity.SetLayer(current);
  NewEntity.Color = static_cast<std::int32_t>(current->Color);
}

int TreatPolylineCorners(TCADCanvas* Canvas, TCADPolyline& Polyline, const CornerTreatmentFunc& Func,
                         TCADCommand* Command, int& Skipped) {
  Skipped = 0;
  const int n = Polyline.PointCount();
  if (n < 3 || Polyline.SplineFlag || !Func) return 0;
  const bool closed = Polyline.IsClosedLoop();
  const int s = closed ? n : n - 1;
  std::vector<double> len(static_cast<std::size_t>(n), 0.0), startUsed(len), endUsed(len);
  for (int i = 0; i < s; ++i) len[static_cast<std::size_t>(i)] = Distance2D(Polyline.GetPoint(i), Polyline.GetPoint((i + 1) % n));

  TPoint3DArray pts;
  std::vector<double> bulges, starts, ends;
  int treated = 0;
  for (int j = 0; j < n; ++j) {
    const TPoint3D v = Polyline.GetPoint(j);
    const double bj = Polyline.GetBulge(j);
    const auto keep = [&] {
      pts.push_back(v);
      bulges.push_back(bj);
      starts.push_back(Polyline.GetStartWidth(j));
      ends.push_back(Polyline.GetEndWidth(j));
    };
    const bool candidate = closed || (j > 0 && j < n - 1);
    const int p = (j + n - 1) % n;
    const std::size_t sp = static_cast<std::size_t>(p), sj = static_cast<std::size_t>(j);
    if (!candidate || std::fabs(Polyline.GetBulge(p)) >= 1e-12 || std::fabs(bj) >= 1e-12 || len[sp] <= 1e-12 ||
        len[sj] <= 1e-12) {
      keep();
      continue;
    }
    const TPoint3D prev = Polyline.GetPoint(p), next = Polyline.GetPoint((j + 1) % n);
    const TPoint3D u{(prev.X - v.X) / len[sp], (prev.Y - v.Y) / len[sp], 0.0};
    const TPoint3D w{(next.X - v.X) / len[sj], (next.Y - v.Y) / len[sj], 0.0};
    const double c = std::clamp(u.X * w.X + u.Y * w.Y, -1.0, 1.0);
    const double theta = std::acos(c);
    double a = 0.0, b = 0.0, bulge = 0.0;
    if (theta <= 1e-9 || theta >= std::numbers::pi - 1e-9 || !Func(Command, theta, c, a, b, bulge)) {
      keep();
      continue;
    }
    if (startUsed[sp] + a > len[sp] + 1e-9 || endUsed[sj] + b > len[sj] + 1e-9) {
      ++Skipped;
      keep();
      continue;
    }
    endUsed[sp] = a;
    startUsed[sj] = b;
    if (u.X * w.Y - u.Y * w.X > 0.0) bulge = -bulge;
    pts.push_back(TPoint3D{v.X + a * u.X, v.Y + a * u.Y, v.Z});
    bulges.push_back(bulge);
    // The widths run on through the cut: the corner segment takes the end
    // width of the incoming segment.
    const double wIn = Polyline.GetEndWidth(p);
    starts.push_back(wIn);
    ends.push_back(Polyline.GetStartWidth(j));
    pts.push_back(TPoint3D{v.X + b * w.X, v.Y + b * w.Y, v.Z});
    bulges.push_back(bj);
    starts.push_back(Polyline.GetStartWidth(j));
    ends.push_back(Polyline.GetEndWidth(j));
    ++treated;
  }
  if (treated == 0) return 0;
  std::unique_ptr<TEntityStateCommand> record = BeginEntityChange(&Polyline);
  Polyline.SetVertices(pts);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    Polyline.SetBulge(static_cast<int>(i), bulges[i]);
    Polyline.SetSegmentWidths(static_cast<int>(i), starts[i], ends[i]);
  }
  Polyline.UpdateBounds();
  if (Canvas != nullptr) {
    CommitEntityChange(Canvas->UndoManager.get(), std::move(record));
    Canvas->Modified();
    Canvas->Invalidate();
  } else {
    CommitEntityChange(nullptr, std::move(record));
  }
  return treated;
}

// ===========================================================================
// Helpers of the selection-based commands
// ===========================================================================

namespace velmo {

std::vector<TDrawObject*> SelectedEntities(const TCADCommand& Command) {
  const TCADCanvas* canvas = Command.Canvas();
  if (canvas == nullptr) return {};
  return canvas->GetSelection().Items();
}

bool HasSelection(const TCADCommand& Command) {
  const TCADCanvas* canvas = Command.Canvas();
  return canvas != nullptr && canvas->GetSelection().Count() > 0;
}

int UndoRecordCount(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->UndoManager->UndoCount() : 0; }

const TCommand* NewestUndoRecord(const TCADCanvas* Canvas) {
  const int n = UndoRecordCount(Canvas);
  return n > 0 ? Canvas->UndoManager->GetUndo(n - 1) : nullptr;
}

void BeginCommandPreview(const TCADCommand& Command, int Kind, const TPoint3D& Base, double Value) {
  if (TCADCanvas* canvas = Command.Canvas()) {
    canvas->BeginPreview(Kind, Base, Value);
    canvas->Invalidate();
  }
}

void UpdateCommandPreview(const TCADCommand& Command, const TPoint3D& P) {
  if (TCADCanvas* canvas = Command.Canvas()) {
    if (canvas->PreviewKind == 0) return;
    canvas->UpdateDragPreview(P);
    canvas->Invalidate();
  }
}

void EndCommandPreview(const TCADCommand& Command) {
  if (TCADCanvas* canvas = Command.Canvas())
    if (canvas->PreviewKind != 0) canvas->ClearPreview();
}

std::unique_ptr<TDrawObject> CloneForCopy(TDrawObject& Entity) {
  std::unique_ptr<TDrawObject> copy = Entity.Clone();
  if (copy) copy->Handle.clear();
  return copy;
}

}  // namespace velmo
