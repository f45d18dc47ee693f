#include "commands/modify/CmdModify2.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/framework/CADCommandRegistry.h"
#include "commands/modify/CmdEdit.h"
#include "commands/modify/CmdLengthen.h"
#include "commands/modify/CmdPedit.h"
#include "commands/modify/CmdSplinEdit.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADLine.h"
#include "entities/CADPoint.h"
#include "entities/CADPolyline.h"
#include "entities/CurveSampling.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJoinTol = 0.01;

std::string TypeNameOf(const TDrawObject* Entity) {
  std::string s;
  if (Entity != nullptr) Entity->GetTypeName(s);
  return s;
}

bool Polyline2DNotFitted(const TDrawObject* E) {
  const auto* pl = dynamic_cast<const TCADPolyline*>(E);
  return pl != nullptr && !pl->SplineFlag && !pl->CurveFit;
}

}  // namespace

void RegisterModify2Commands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("FLATTEN", "", "Edit", "Set Z=0 on selected objects", CommandClassOf<TFlattenCmd>());
  Registry.RegisterCommand("BREAK", "BR", "Edit", "Break an entity between two points", CommandClassOf<TBreakCmd>());
  Registry.RegisterCommand("DIVIDE", "DIV", "Edit", "Place points dividing an entity into equal segments",
                           CommandClassOf<TDivideCmd>());
  Registry.RegisterCommand("MEASURE", "ME", "Edit", "Place points along an entity at a fixed interval",
                           CommandClassOf<TMeasureCmd>());
  Registry.RegisterCommand("JOIN", "J", "Edit", "Join lines, arcs and polylines", CommandClassOf<TJoinCmd>());
  Registry.RegisterCommand("ALIGN", "AL", "Edit", "Align objects using source/destination point pairs",
                           CommandClassOf<TAlignCmd>());
  // Rows 21 to 28 (the array commands) join here with their commands.
  Registry.RegisterCommand("LENGTHEN", "LEN", "Edit", "Change the length of lines, arcs and open polylines",
                           CommandClassOf<TLengthenCmd>());
  Registry.RegisterCommand("REVERSE", "", "Edit", "Reverse the direction of lines and polylines",
                           CommandClassOf<TReverseCmd>());
  // Rows 31 to 34 (REGION and the region booleans) join here with their commands.
  Registry.RegisterCommand("BREAKATPOINT", "", "Edit", "Break an object into two at a point",
                           CommandClassOf<TBreakAtPointCmd>());
  Registry.RegisterCommand("SPLINEDIT", "SPE", "Edit",
                           "Edit a spline: close/open, join, fit points, control vertices, convert",
                           CommandClassOf<TSplinEditCmd>());
  Registry.RegisterCommand("CONVERTPOLY", "", "Edit", "Convert 2D polylines between lightweight and heavy",
                           CommandClassOf<TConvertPolyCmd>());
}

// ===========================================================================
// FLATTEN
// ===========================================================================

void TFlattenUndoCommand::AddEntry(TDrawObject* Entity, bool IsPolyline, const TPoint3DArray& OldPoints,
                                   const TPoint3DArray& NewPoints, double OldElevation, double NewElevation) {
  Entries.push_back(TEntry{Entity, IsPolyline, OldPoints, NewPoints, OldElevation, NewElevation});
}

void TFlattenUndoCommand::Apply(bool Redo) {
  for (TEntry& e : Entries) {
    if (e.IsPolyline) static_cast<TCADPolyline*>(e.Entity)->SetElevation(Redo ? e.NewElevation : e.OldElevation);
    const TPoint3DArray& pts = Redo ? e.NewPoints : e.OldPoints;
    for (int j = 0; j < static_cast<int>(pts.size()) && j < e.Entity->PointCount(); ++j)
      e.Entity->SetPoint(j, pts[static_cast<std::size_t>(j)]);
    e.Entity->SyncFromPoints();
  }
}

void TFlattenUndoCommand::Execute() { Apply(true); }
void TFlattenUndoCommand::Undo() { Apply(false); }

void TFlattenUndoCommand::Description(std::string& Text) const {
  Text = velmo::Format("Flatten %d object(s)", {EntryCount()});
}

bool TFlattenUndoCommand::ForgetEntities(const std::function<bool(const TDrawObject*)>& Match, bool& Removed) {
  const std::size_t before = Entries.size();
  std::erase_if(Entries, [&](const TEntry& E) { return Match(E.Entity); });
  Removed = Entries.size() != before;
  return Entries.empty();
}

void TFlattenCmd::Execute(const std::string& /*Args*/) {
  if (!velmo::HasSelection(*this)) {
    InputMode = imSelection;
    SetPrompt("FLATTEN: Select objects or press Enter for all:");
    return;
  }
  Flatten(velmo::SelectedEntities(*this));
}

void TFlattenCmd::TextInput(const std::string& /*Text*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  Flatten(velmo::HasSelection(*this) ? velmo::SelectedEntities(*this) : canvas->Objects().Items());
}

void TFlattenCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TFlattenCmd::Flatten(const std::vector<TDrawObject*>& List) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  auto record = std::make_unique<TFlattenUndoCommand>();
  int count = 0;
  for (TDrawObject* e : List) {
    const TPoint3DArray old = e->Points;
    auto* pl = dynamic_cast<TCADPolyline*>(e);
    bool needs = std::any_of(old.begin(), old.end(), [](const TPoint3D& P) { return !(P.Z == 0.0); });
    const double oldElevation = pl != nullptr ? pl->Elevation : 0.0;
    if (pl != nullptr && oldElevation != 0.0) needs = true;
    if (!needs) continue;
    for (int j = 0; j < e->PointCount(); ++j) {
      const TPoint3D p = e->GetPoint(j);
      if (!(p.Z == 0.0)) e->SetPoint(j, TPoint3D{p.X, p.Y, 0.0});
    }
    if (pl != nullptr) pl->SetElevation(0.0);
    e->SyncFromPoints();
    record->AddEntry(e, pl != nullptr, old, e->Points, oldElevation, 0.0);
    ++count;
  }
  if (record->EntryCount() > 0) canvas->UndoManager->AddExecuted(std::move(record));
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  Message(velmo::Format("FLATTEN: %d object(s) flattened.", {count}), clCmdSuccess);
  Finish();
}

// ===========================================================================
// BREAK
// ===========================================================================

void TBreakRemovalEntry::Description(std::string& Text) const { Text = "Remove " + TypeNameOf(Entity); }

std::unique_ptr<TBreakRemovalEntry> DetachObjectForUndo(TCADCanvas* Canvas, TDrawObject* Entity) {
  if (Canvas == nullptr || Entity == nullptr) return nullptr;
  auto entry = std::make_unique<TBreakRemovalEntry>(
      Entity, &Canvas->Objects(), [Canvas](TDrawObject* E) { Canvas->AttachObject(E); },
      [Canvas](TDrawObject* E) { Canvas->DetachObject(E); });
  entry->Execute();
  Canvas->InvalidateSpatialIndex();
  return entry;
}

bool PolylinePointAtDistance(TCADPolyline& Polyline, double X, int& SegmentIndex, TPoint3D& Point, double& BulgeBefore,
                             double& BulgeAfter) {
  SegmentIndex = -1;
  Point = TPoint3D{};
  BulgeBefore = BulgeAfter = 0.0;
  const int n = Polyline.PointCount();
  if (n < 2) return false;
  const int m = Polyline.Closed && n > 2 ? n : n - 1;
  double before = 0.0;
  for (int i = 0; i < m; ++i) {
    const TPoint3D a = Polyline.GetPoint(i), b = Polyline.GetPoint((i + 1) % n);
    const double g = Polyline.GetBulge(i);
    const double len =
        std::fabs(g) >= 1e-12 ? std::fabs(BulgeRadius(a, b, g)) * 4.0 * std::atan(std::fabs(g)) : Distance3D(a, b);
    if (before + len < X && i < m - 1) {
      before += len;
      continue;
    }
    SegmentIndex = i;
    const double t = len > 1e-12 ? std::clamp((X - before) / len, 0.0, 1.0) : 0.0;
    if (std::fabs(g) >= 1e-12) {
      TPoint3D c;
      double r = 0.0, sa = 0.0, ea = 0.0;
      BulgeToArc(a, b, g, c, r, sa, ea);
      r = std::fabs(r);  // signed like the bulge
      const double theta = sa + t * (ea - sa);
      Point = TPoint3D{c.X + r * std::cos(theta), c.Y + r * std::sin(theta), c.Z};
      const double phi = 4.0 * std::atan(std::fabs(g));
      const double sign = g < 0.0 ? -1.0 : 1.0;
      BulgeBefore = std::tan(t * phi / 4.0) * sign;
      BulgeAfter = std::tan((1.0 - t) * phi / 4.0) * sign;
    } else {
      Point = TPoint3D{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
    }
    return true;
  }
  return false;
}

std::string TBreakCmd::EntityTypeName() const { return TypeNameOf(Entity); }

void TBreakCmd::Execute(const std::string& /*Args*/) {
  Entity = nullptr;
  State = 0;
  InputMode = imSelection;
  SetPrompt("BREAK: Select object:");
}

void TBreakCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TBreakCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::AsciiUpper(velmo::Trim(Text));
  if (State == 0) {
    if (t.empty()) Cancel();
    return;
  }
  if (State != 1 || t.empty()) return;
  if (t == "F") {
    State = 2;
    SetPointPrompt("Specify first break point:", false);
  } else if (t == "@") {
    SecondDistance = FirstDistance;
    DoBreak();
  } else {
    Message("BREAK: enter F for [First point], @ to break at the picked point, or click a point.", clCmdError);
  }
}

void TBreakCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X, int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  if (Button != velmo::mbLeft) return;
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  if (State == 0) {
    TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance());
    if (e == nullptr) {
      Message("No object found at that point.", clCmdError);
      return;
    }
    double d = 0.0;
    if (!ProjectOnCurve(e, P, d)) {
      Message("BREAK: cannot determine a break point on " + TypeNameOf(e) + ".", clCmdError);
      return;
    }
    Entity = e;
    FirstDistance = d;
    State = 1;
    // "@" typed at the next prompt is read as the last point: this one.
    canvas->SetLastPoint(P);
    SetPointPrompt("BREAK: Specify second break point or [First point]:", false);
    return;
  }
  double d = 0.0;
  if (Entity == nullptr || !ProjectOnCurve(Entity, P, d)) {
    Message("BREAK: point does not project onto the entity.", clCmdError);
    return;
  }
  if (State == 2) {
    FirstDistance = d;
    State = 3;
    SetPointPrompt("Specify second break point:", false);
    return;
  }
  SecondDistance = d;
  DoBreak();
}

void TBreakCmd::DoBreak() {
  const double l = CurveLength(Entity);
  if (l <= 1e-6) {
    Message("BREAK: " + EntityTypeName() + " has zero length.", clCmdError);
    Finish();
    return;
  }
  const double low = std::min(FirstDistance, SecondDistance), high = std::max(FirstDistance, SecondDistance);
  if (dynamic_cast<TCADCircle*>(Entity) == nullptr && !IsClosedCurve(Entity) &&
      std::fabs(FirstDistance - SecondDistance) < 1e-6 && (low <= 1e-6 || high >= l - 1e-6)) {
    Message("BREAK: point is at an end of the " + velmo::AsciiLower(EntityTypeName()) + ".", clCmdError);
    Finish();
    return;
  }
  if (dynamic_cast<TCADLine*>(Entity) != nullptr)
    BreakLine(low, high, l);
  else if (dynamic_cast<TCADCircle*>(Entity) != nullptr)
    BreakCircle(l);
  else if (dynamic_cast<TCADArc*>(Entity) != nullptr)
    BreakArc(low, high, l);
  else if (Polyline2DNotFitted(Entity))
    BreakPolyline(low, high, l);
  else {
    Message("BREAK: " + EntityTypeName() + " is not supported.", clCmdError);
    Finish();
  }
}

void TBreakCmd::AddPiece(TCompositeCommand& Group, std::unique_ptr<TDrawObject> Piece) {
  TCADCanvas* canvas = Canvas();
  Entity->CopyAttributes(*Piece);
  Piece->UpdateBounds();
  const TCommand* record = canvas->AddObject(std::move(Piece));
  Group.Add(canvas->TakeBackRecord(record));
}

void TBreakCmd::FileBreak(std::unique_ptr<TCompositeCommand> Group, const std::string& Text) {
  TCADCanvas* canvas = Canvas();
  canvas->UndoManager->AddExecuted(std::move(Group));
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  if (!Text.empty()) Message(Text, clCmdSuccess);
  Finish();
}

void TBreakCmd::BreakLine(double Low, double High, double Length) {
  TPoint3D a, b, dir;
  const TPoint3D e = Entity->GetPoint(1);
  CurvePointAtLength(Entity, a, dir, Low);
  CurvePointAtLength(Entity, b, dir, High);
  auto group = std::make_unique<TCompositeCommand>("Break Line");
  std::unique_ptr<TEntityStateCommand> state = BeginEntityChange(Entity);
  std::unique_ptr<TDrawObject> piece;
  if (Low <= 1e-6) {
    Entity->SetPoint(0, b);
  } else if (High >= Length - 1e-6) {
    Entity->SetPoint(1, a);
  } else {
    Entity->SetPoint(1, a);
    piece = std::make_unique<TCADLine>(nullptr, b, e);
  }
  state->CaptureAfter();
  group->Add(std::move(state));
  if (piece) AddPiece(*group, std::move(piece));
  FileBreak(std::move(group), "BREAK: Line broken.");
}

void TBreakCmd::BreakCircle(double Length) {
  if (std::fabs(FirstDistance - SecondDistance) < 1e-6) {
    Message("BREAK: cannot break a circle at a single point.", clCmdError);
    Finish();
    return;
  }
  auto* circle = static_cast<TCADCircle*>(Entity);
  const TPoint3D c = circle->GetCenter();
  const double r = circle->Radius;
  const double a1 = FirstDistance * kTwoPi / Length, a2 = SecondDistance * kTwoPi / Length;
  double sweep = a1 - a2;
  while (sweep <= 0.0) sweep += kTwoPi;
  const double mid = a2 + sweep / 2.0;
  const auto at = [&](double A) { return TPoint3D{c.X + r * std::cos(A), c.Y + r * std::sin(A), c.Z}; };
  auto arc = std::make_unique<TCADArc>(nullptr);
  arc->AddPoint(at(a2));
  arc->AddPoint(at(mid));
  arc->AddPoint(at(a1));
  arc->SetNormal(circle->Normal);
  auto group = std::make_unique<TCompositeCommand>("Break Circle");
  AddPiece(*group, std::move(arc));
  group->Add(DetachObjectForUndo(Canvas(), Entity));
  FileBreak(std::move(group), "BREAK: Circle broken into an arc.");
}

void TBreakCmd::BreakArc(double Low, double High, double Length) {
  auto* arc = static_cast<TCADArc*>(Entity);
  const TPoint3D c = arc->GetCenter();
  const double r = arc->GetRadius();
  if (r < 1e-6) {
    Message("BREAK: arc has zero radius.", clCmdError);
    Finish();
    return;
  }
  const TPoint3D s = arc->GetPoint(0), m = arc->GetPoint(1), e = arc->GetPoint(2);
  const double a0 = std::atan2(s.Y - c.Y, s.X - c.X);
  double sweep = std::atan2(e.Y - c.Y, e.X - c.X) - a0, mside = std::atan2(m.Y - c.Y, m.X - c.X) - a0;
  while (sweep < 0.0) sweep += kTwoPi;
  while (mside < 0.0) mside += kTwoPi;
  const double dir = mside > sweep ? -1.0 : 1.0;
  const auto at = [&](double X) {
    const double theta = a0 + dir * X / r;
    return TPoint3D{c.X + r * std::cos(theta), c.Y + r * std::sin(theta), c.Z};
  };
  auto group = std::make_unique<TCompositeCommand>("Break Arc");
  std::unique_ptr<TEntityStateCommand> state = BeginEntityChange(arc);
  std::unique_ptr<TDrawObject> piece;
  if (Low <= 1e-6) {
    arc->SetPoint(0, at(High));
    arc->SetPoint(1, at((High + Length) / 2.0));
    arc->SetPoint(2, e);
  } else {
    arc->SetPoint(1, at(Low / 2.0));
    arc->SetPoint(2, at(Low));
    if (High < Length - 1e-6) {
      auto second = std::make_unique<TCADArc>(nullptr);
      second->AddPoint(at(High));
      second->AddPoint(at((High + Length) / 2.0));
      second->AddPoint(e);
      second->SetNormal(arc->Normal);
      piece = std::move(second);
    }
  }
  state->CaptureAfter();
  group->Add(std::move(state));
  if (piece) AddPiece(*group, std::move(piece));
  FileBreak(std::move(group), "BREAK: Arc broken.");
}

void TBreakCmd::BreakPolyline(double Low, double High, double /*Length*/) {
  auto* pl = static_cast<TCADPolyline*>(Entity);
  const int n = pl->PointCount();
  int i1 = 0, i2 = 0;
  TPoint3D p1, p2;
  double before1 = 0.0, after1 = 0.0, before2 = 0.0, after2 = 0.0;
  if (!PolylinePointAtDistance(*pl, Low, i1, p1, before1, after1) ||
      !PolylinePointAtDistance(*pl, High, i2, p2, before2, after2)) {
    Message("BREAK: could not locate the break points on the polyline.", clCmdError);
    Finish();
    return;
  }
  // The widths at a break point: the segment's start width carried on to the
  // point, its end width from there (interpolated along the segment's chord
  // parameter, as the widths are drawn).
  const auto widthAt = [&](int Seg, const TPoint3D& P) {
    const TPoint3D a = pl->GetPoint(Seg), b = pl->GetPoint((Seg + 1) % n);
    const double len = Distance3D(a, b);
    const double t = len > 1e-12 ? std::clamp(Distance3D(a, P) / len, 0.0, 1.0) : 0.0;
    return pl->GetStartWidth(Seg) + (pl->GetEndWidth(Seg) - pl->GetStartWidth(Seg)) * t;
  };
  struct TV {
    TPoint3D P;
    double Bulge, Start, End;
  };
  std::vector<std::vector<TV>> pieces;
  const double w1 = widthAt(i1, p1), w2 = widthAt(i2, p2);
  if (pl->Closed && n > 2) {
    std::vector<TV> piece;
    piece.push_back({p2, after2, w2, pl->GetEndWidth(i2)});
    int k = (i2 + 1) % n;
    for (int guard = 0; guard <= n; ++guard) {
      piece.push_back({pl->GetPoint(k), 0.0, 0.0, 0.0});
      if (k == i1) break;
      piece.back() = {pl->GetPoint(k), pl->GetBulge(k), pl->GetStartWidth(k), pl->GetEndWidth(k)};
      k = (k + 1) % n;
    }
    piece.back().Bulge = before1;
    piece.back().Start = pl->GetStartWidth(i1);
    piece.back().End = w1;
    piece.push_back({p1, 0.0, w1, w1});
    pieces.push_back(std::move(piece));
  } else {
    std::vector<TV> first;
    for (int k = 0; k <= i1; ++k)
      first.push_back({pl->GetPoint(k), pl->GetBulge(k), pl->GetStartWidth(k), pl->GetEndWidth(k)});
    first.back().Bulge = before1;
    first.back().End = w1;
    first.push_back({p1, 0.0, w1, w1});
    std::vector<TV> second;
    second.push_back({p2, after2, w2, pl->GetEndWidth(i2)});
    for (int k = i2 + 1; k < n; ++k)
      second.push_back({pl->GetPoint(k), k < n - 1 ? pl->GetBulge(k) : 0.0, pl->GetStartWidth(k), pl->GetEndWidth(k)});
    pieces.push_back(std::move(first));
    pieces.push_back(std::move(second));
  }
  auto group = std::make_unique<TCompositeCommand>("Break Polyline");
  const bool widths = pl->HasWidths();
  int kept = 0;
  for (const std::vector<TV>& vs : pieces) {
    auto piece = std::make_unique<TCADPolyline>(nullptr);
    for (const TV& v : vs) piece->AddVertex(v.P);
    for (std::size_t i = 0; i < vs.size(); ++i) {
      piece->SetBulge(static_cast<int>(i), vs[i].Bulge);
      if (widths) piece->SetSegmentWidths(static_cast<int>(i), vs[i].Start, vs[i].End);
    }
    piece->Normal = pl->Normal;
    piece->Elevation = pl->Elevation;
    if (piece->PointCount() < 2 || CurveLength(piece.get()) <= 1e-6) continue;
    AddPiece(*group, std::move(piece));
    ++kept;
  }
  group->Add(DetachObjectForUndo(Canvas(), Entity));
  if (kept == 0) {
    Message("BREAK: nothing left after break.", clCmdError);
    FileBreak(std::move(group), "");
    return;
  }
  FileBreak(std::move(group), velmo::Format("BREAK: Polyline broken into %d piece(s).", {kept}));
}

// ===========================================================================
// DIVIDE and MEASURE
// ===========================================================================

bool PlacePointAtDistance(TCADCanvas* Canvas, TDrawObject* Entity, double Distance, TCompositeCommand* Group) {
  TPoint3D p, dir;
  if (Canvas == nullptr || !CurvePointAtLength(Entity, p, dir, Distance)) return false;
  auto point = std::make_unique<TCADPoint>(nullptr, p);
  if (TLayer* layer = Canvas->GetCurrentLayer()) point->SetLayer(layer);
  const TCommand* record = Canvas->AddObject(std::move(point));
  if (Group != nullptr && record != nullptr) Group->Add(Canvas->TakeBackRecord(record));
  return true;
}

namespace {

// The points of one run become one undo step.
void FilePoints(TCADCanvas* Canvas, std::unique_ptr<TCompositeCommand> Group) {
  if (Group->Count() > 0) Canvas->UndoManager->AddExecuted(std::move(Group));
  Canvas->Modified();
  Canvas->Invalidate();
}

}  // namespace

void TDivideCmd::Execute(const std::string& /*Args*/) {
  const std::vector<TDrawObject*> sel = velmo::SelectedEntities(*this);
  if (sel.size() == 1) {
    Entity = sel.front();
    State = 1;
    InputMode = imText;
    SetPrompt("DIVIDE: Enter the number of segments (2-32767):");
    return;
  }
  Entity = nullptr;
  State = 0;
  InputMode = imSelection;
  SetPrompt("DIVIDE: Select entity to divide:");
}

void TDivideCmd::MouseClick(const TPoint3D& /*P*/, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                            int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (Button != velmo::mbLeft || State != 0 || canvas == nullptr) return;
  TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance());
  if (e == nullptr) {
    Message("No object found at that point.", clCmdError);
    return;
  }
  Entity = e;
  State = 1;
  InputMode = imText;
  SetPrompt("DIVIDE: Enter the number of segments (2-32767):");
}

void TDivideCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (State == 0) {
    if (t.empty()) Cancel();
    return;
  }
  int n = -1;
  if (!velmo::TryStrToInt(t, n)) n = -1;
  if (n < 2 || n > 32767) {
    Message("Invalid input. Enter an integer between 2 and 32767.", clCmdError);
    SetPrompt("DIVIDE: Enter the number of segments (2-32767):");
    return;
  }
  Divide(n);
}

void TDivideCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TDivideCmd::Divide(int N) {
  TCADCanvas* canvas = Canvas();
  const double l = CurveLength(Entity);
  if (canvas == nullptr || l <= 0.0) {
    Message("DIVIDE: " + TypeNameOf(Entity) + " not supported or zero length.", clCmdError);
    Finish();
    return;
  }
  const int first = IsClosedCurve(Entity) ? 0 : 1;
  auto group = std::make_unique<TCompositeCommand>("Divide");
  int placed = 0;
  canvas->BeginUpdate();
  for (int i = first; i <= N - 1; ++i)
    if (PlacePointAtDistance(canvas, Entity, i * l / N, group.get())) ++placed;
  canvas->EndUpdate();
  FilePoints(canvas, std::move(group));
  Message(velmo::Format("DIVIDE: %d points placed.", {placed}), clCmdSuccess);
  Finish();
}

void TMeasureCmd::Execute(const std::string& /*Args*/) {
  const std::vector<TDrawObject*> sel = velmo::SelectedEntities(*this);
  if (sel.size() == 1) {
    Entity = sel.front();
    HasPickPoint = false;
    State = 1;
    InputMode = imText;
    SetPrompt("MEASURE: Specify length of segment:");
    return;
  }
  Entity = nullptr;
  State = 0;
  InputMode = imSelection;
  SetPrompt("MEASURE: Select entity to measure:");
}

void TMeasureCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int X,
                             int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (Button != velmo::mbLeft || State != 0 || canvas == nullptr) return;
  TDrawObject* e = canvas->PickObjectAt(TPoint{X, Y}, canvas->PickTolerance());
  if (e == nullptr) {
    Message("No object found at that point.", clCmdError);
    return;
  }
  Entity = e;
  PickPoint = P;
  HasPickPoint = true;
  State = 1;
  InputMode = imText;
  SetPrompt("MEASURE: Specify length of segment:");
}

void TMeasureCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (State == 0) {
    if (t.empty()) Cancel();
    return;
  }
  double d = 0.0;
  if (!TryParseNumber(t, d) || d <= 0.0) {
    Message("Invalid input. Enter a positive number.", clCmdError);
    SetPrompt("MEASURE: Specify length of segment:");
    return;
  }
  Measure(d);
}

void TMeasureCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TMeasureCmd::Measure(double D) {
  TCADCanvas* canvas = Canvas();
  const double l = CurveLength(Entity);
  if (canvas == nullptr || l <= 0.0) {
    Message("MEASURE: " + TypeNameOf(Entity) + " not supported or zero length.", clCmdError);
    Finish();
    return;
  }
  bool fromEnd = false;
  if (HasPickPoint && !IsClosedCurve(Entity)) {
    double at = 0.0;
    if (ProjectOnCurve(Entity, PickPoint, at) && at > l / 2.0) fromEnd = true;
  }
  auto group = std::make_unique<TCompositeCommand>("Measure");
  int placed = 0;
  canvas->BeginUpdate();
  for (int k = 1;; ++k) {
    const double x = fromEnd ? l - k * D : k * D;
    if (fromEnd ? !(x > 1e-9) : !(x < l - 1e-9)) break;
    if (PlacePointAtDistance(canvas, Entity, x, group.get())) ++placed;
  }
  canvas->EndUpdate();
  FilePoints(canvas, std::move(group));
  Message(velmo::Format("MEASURE: %d points placed.", {placed}), clCmdSuccess);
  Finish();
}

// ===========================================================================
// JOIN
// ===========================================================================

bool JoinFilter(const TDrawObject* Source, const TDrawObject* Candidate) {
  const bool line = dynamic_cast<const TCADLine*>(Candidate) != nullptr;
  const bool arc = dynamic_cast<const TCADArc*>(Candidate) != nullptr;
  const bool pl = dynamic_cast<const TCADPolyline*>(Candidate) != nullptr;
  const bool p3 = dynamic_cast<const TCAD3DPolyline*>(Candidate) != nullptr;
  if (!(line || arc || pl || p3)) return false;
  if (Source == nullptr || Source == Candidate) return true;
  if (dynamic_cast<const TCADLine*>(Source) != nullptr) return line;
  if (dynamic_cast<const TCADArc*>(Source) != nullptr) return arc;
  if (dynamic_cast<const TCADPolyline*>(Source) != nullptr) return line || arc || pl;
  if (dynamic_cast<const TCAD3DPolyline*>(Source) != nullptr) return true;
  return false;
}

TJoinCmd::~TJoinCmd() { *JoinSource = nullptr; }

void TJoinCmd::Execute(const std::string& /*Args*/) {
  if (velmo::HasSelection(*this)) {
    DoJoin();
    return;
  }
  HasSource = false;
  *JoinSource = nullptr;
  InputMode = imSelection;
  SetPrompt("Select source object or multiple objects to join at once:");
  if (TCADCanvas* canvas = Canvas())
    canvas->SetPickFilter(
        {}, [Source = JoinSource](TDrawObject* E) { return JoinFilter(*Source, E); }, "Cannot join this object.");
}

void TJoinCmd::TextInput(const std::string& /*Text*/) {
  const std::vector<TDrawObject*> sel = velmo::SelectedEntities(*this);
  if (!HasSource && sel.size() == 1) {
    HasSource = true;
    *JoinSource = sel.front();
    SetPrompt("Select objects to join:");
    if (TCADCanvas* canvas = Canvas())
      canvas->SetPickFilter(
          {}, [Source = JoinSource](TDrawObject* E) { return JoinFilter(*Source, E); },
          "Cannot join this object to the source.");
    return;
  }
  if (!sel.empty()) {
    DoJoin();
    return;
  }
  *JoinSource = nullptr;
  Finish();
}

void TJoinCmd::Cancel() {
  *JoinSource = nullptr;
  Message("Cancelled.", clCmdError);
  Finish();
}

namespace {

bool Contains(const std::vector<TDrawObject*>& List, const TDrawObject* E) {
  return std::find(List.begin(), List.end(), E) != List.end();
}

void Remove(std::vector<TDrawObject*>& List, const TDrawObject* E) { std::erase(List, E); }

bool Near(const TPoint3D& A, const TPoint3D& B) { return Distance3D(A, B) < kJoinTol; }

// A 3-D polyline target takes 3-D polylines and lines whose end touches one
// of its ends; returns how many joined (each removed from the drawing and
// from Work).
int Join3DPass(TCADCanvas* Canvas, TCAD3DPolyline& Target, std::vector<TDrawObject*>& Work) {
  int joined = 0;
  for (std::size_t i = 0; i < Work.size();) {
    TDrawObject* c = Work[i];
    const bool ok = c != &Target && c->PointCount() >= 2 &&
                    (dynamic_cast<TCAD3DPolyline*>(c) != nullptr || dynamic_cast<TCADLine*>(c) != nullptr);
    if (!ok || Target.PointCount() < 1) {
      ++i;
      continue;
    }
    TPoint3DArray chain = c->Points;
    TPoint3DArray pts = Target.Points;
    if (Near(pts.back(), chain.front())) {
    } else if (Near(pts.back(), chain.back())) {
      std::reverse(chain.begin(), chain.end());
    } else if (Near(pts.front(), chain.back())) {
      std::reverse(pts.begin(), pts.end());
      std::reverse(chain.begin(), chain.end());
    } else if (Near(pts.front(), chain.front())) {
      std::reverse(pts.begin(), pts.end());
    } else {
      ++i;
      continue;
    }
    pts.insert(pts.end(), chain.begin() + 1, chain.end());
    Target.SetVertices(pts);
    Target.UpdateBounds();
    Canvas->RemoveObject(c);
    Work.erase(Work.begin() + static_cast<std::ptrdiff_t>(i));
    ++joined;
  }
  return joined;
}

}  // namespace

void TJoinCmd::DoJoin() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  std::vector<TDrawObject*> work = velmo::SelectedEntities(*this);
  const std::vector<TDrawObject*> selected = work;
  std::vector<TDrawObject*> merged, consumed;
  const auto consume = [&](TDrawObject* E) {
    if (Contains(selected, E) && !Contains(consumed, E)) consumed.push_back(E);
  };
  canvas->BeginUndoGroup("Join");
  for (TDrawObject* e : work) canvas->RecordObjectState(e);

  // Collinear lines sharing an end.
  for (bool found = true; found;) {
    found = false;
    for (std::size_t i = 0; i < work.size() && !found; ++i) {
      auto* li = dynamic_cast<TCADLine*>(work[i]);
      if (li == nullptr || li->PointCount() < 2) continue;
      for (std::size_t j = i + 1; j < work.size() && !found; ++j) {
        auto* lj = dynamic_cast<TCADLine*>(work[j]);
        if (lj == nullptr || lj->PointCount() < 2) continue;
        const TPoint3D si = li->GetPoint(0), ei = li->GetPoint(1), sj = lj->GetPoint(0), ej = lj->GetPoint(1);
        const double lu = Distance2D(si, ei), lv = Distance2D(sj, ej);
        if (lu <= 0.0 || lv <= 0.0) continue;
        const double cross = ((ei.X - si.X) / lu) * ((ej.Y - sj.Y) / lv) - ((ei.Y - si.Y) / lu) * ((ej.X - sj.X) / lv);
        if (std::fabs(cross) >= 1e-9) continue;
        TPoint3D a, b;
        if (Near(ei, sj)) {
          a = si;
          b = ej;
        } else if (Near(ei, ej)) {
          a = si;
          b = sj;
        } else if (Near(si, sj)) {
          a = ei;
          b = ej;
        } else if (Near(si, ej)) {
          a = ei;
          b = sj;
        } else {
          continue;
        }
        auto line = std::make_unique<TCADLine>(nullptr, a, b);
        li->CopyAttributes(*line);
        TDrawObject* added = line.get();
        canvas->AddObject(std::move(line));
        consume(li);
        consume(lj);
        Remove(merged, li);
        Remove(merged, lj);
        Remove(work, li);
        Remove(work, lj);
        canvas->RemoveObject(li);
        canvas->RemoveObject(lj);
        work.push_back(added);
        merged.push_back(added);
        found = true;
      }
    }
  }

  // Arcs of one circle sharing an end.
  for (bool found = true; found;) {
    found = false;
    for (std::size_t i = 0; i < work.size() && !found; ++i) {
      auto* ai = dynamic_cast<TCADArc*>(work[i]);
      if (ai == nullptr || ai->PointCount() < 3) continue;
      for (std::size_t j = i + 1; j < work.size() && !found; ++j) {
        auto* aj = dynamic_cast<TCADArc*>(work[j]);
        if (aj == nullptr || aj->PointCount() < 3) continue;
        const TPoint3D ci = ai->GetCenter(), cj = aj->GetCenter();
        if (Distance3D(ci, cj) >= kJoinTol || std::fabs(ai->GetRadius() - aj->GetRadius()) >= kJoinTol) continue;
        const TPoint3D si = ai->GetPoint(0), ei = ai->GetPoint(2), sj = aj->GetPoint(0), ej = aj->GetPoint(2);
        TPoint3D p0, p1, p2;
        if (Near(ei, sj)) {
          p0 = si, p1 = ei, p2 = ej;
        } else if (Near(ei, ej)) {
          p0 = si, p1 = ei, p2 = sj;
        } else if (Near(si, sj)) {
          p0 = ei, p1 = si, p2 = ej;
        } else if (Near(si, ej)) {
          p0 = ei, p1 = si, p2 = sj;
        } else {
          continue;
        }
        bool ccw = true;
        if (ArcSweepThroughPoints(p0, p1, p2, ci, ccw) >= kTwoPi - 1e-6) continue;
        auto arc = std::make_unique<TCADArc>(nullptr);
        arc->AddPoint(p0);
        arc->AddPoint(p1);
        arc->AddPoint(p2);
        ai->CopyAttributes(*arc);
        arc->SetNormal(ai->Normal);
        TDrawObject* added = arc.get();
        canvas->AddObject(std::move(arc));
        consume(ai);
        consume(aj);
        Remove(merged, ai);
        Remove(merged, aj);
        Remove(work, ai);
        Remove(work, aj);
        canvas->RemoveObject(ai);
        canvas->RemoveObject(aj);
        work.push_back(added);
        merged.push_back(added);
        found = true;
      }
    }
  }

  // Chains of touching curves into polylines.
  int chains = 0;
  std::vector<TDrawObject*> skipped;
  while (true) {
    TDrawObject* candidate = nullptr;
    for (TDrawObject* e : work)
      if (!Contains(skipped, e) &&
          (dynamic_cast<TCADPolyline*>(e) != nullptr || dynamic_cast<TCAD3DPolyline*>(e) != nullptr)) {
        candidate = e;
        break;
      }
    if (candidate == nullptr) {
      for (TDrawObject* e : work) {
        if (Contains(skipped, e)) continue;
        if (dynamic_cast<TCADLine*>(e) == nullptr && dynamic_cast<TCADArc*>(e) == nullptr) continue;
        const TPoint3D es = e->GetPoint(0), ee = e->GetPoint(e->PointCount() - 1);
        bool touches = false;
        for (TDrawObject* o : work) {
          if (o == e || o->PointCount() < 2) continue;
          const TPoint3D os = o->GetPoint(0), oe = o->GetPoint(o->PointCount() - 1);
          if (Near(es, os) || Near(es, oe) || Near(ee, os) || Near(ee, oe)) {
            touches = true;
            break;
          }
        }
        if (touches) {
          candidate = e;
          break;
        }
      }
    }
    if (candidate == nullptr) break;
    TDrawObject* target = candidate;
    if (dynamic_cast<TCADLine*>(candidate) != nullptr || dynamic_cast<TCADArc*>(candidate) != nullptr) {
      consume(candidate);
      Remove(work, candidate);
      TCADPolyline* pl = ConvertToPolyline(canvas, candidate);
      if (pl == nullptr) continue;
      work.push_back(pl);
      target = pl;
    }
    const std::vector<TDrawObject*> others = [&] {
      std::vector<TDrawObject*> o = work;
      Remove(o, target);
      return o;
    }();
    int total = 0;
    for (int n = 1; n > 0;) {
      if (auto* pl = dynamic_cast<TCADPolyline*>(target))
        n = JoinPass(canvas, *pl, work);
      else
        n = Join3DPass(canvas, static_cast<TCAD3DPolyline&>(*target), work);
      total += n;
    }
    if (total > 0) {
      for (TDrawObject* o : others)
        if (!Contains(work, o)) consume(o);
      consume(target);
      ++chains;
    }
    Remove(work, target);
    // A target that joined nothing is left as it is and not tried again.
    skipped.push_back(target);
  }
  int result = chains;
  for (TDrawObject* m : merged)
    if (Contains(work, m)) ++result;
  canvas->EndUndoGroup();
  if (!consumed.empty())
    Message(velmo::Format("JOIN: %d object(s) joined into %d.", {static_cast<int>(consumed.size()), result}),
            clCmdSuccess);
  else
    Message("No objects could be joined.", clModifyNote);
  canvas->ClearSelection();
  canvas->Modified();
  canvas->Invalidate();
  *JoinSource = nullptr;
  Finish();
}

// ===========================================================================
// ALIGN
// ===========================================================================

void TAlignCmd::Snapshot() {
  Entities = velmo::SelectedEntities(*this);
  State = 1;
  SetPointPrompt("ALIGN: Specify first source point:", false);
}

void TAlignCmd::Execute(const std::string& /*Args*/) {
  TwoPairs = false;
  if (!velmo::HasSelection(*this)) {
    State = 0;
    InputMode = imSelection;
    SetPrompt("ALIGN: Select objects to align:");
    return;
  }
  Snapshot();
}

void TAlignCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState /*Shift*/, int /*X*/,
                           int /*Y*/) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  if (Button != velmo::mbLeft) return;
  switch (State) {
    case 1:
      SourcePoint1 = P;
      State = 2;
      SetPointPrompt("Specify first destination point:", false);
      break;
    case 2:
      DestPoint1 = P;
      State = 3;
      SetPointPrompt("Specify second source point or press Enter to translate only:", false);
      break;
    case 3:
      if (Distance3D(P, SourcePoint1) <= 1e-6) {
        Message("ALIGN: second source point coincides with the first \xE2\x80\x94 translating only.", clModifyNote);
        TwoPairs = false;
        ApplyAlign(false);
        break;
      }
      SourcePoint2 = P;
      State = 4;
      SetPointPrompt("Specify second destination point:", false);
      break;
    case 4:
      if (Distance3D(P, DestPoint1) <= 1e-6) {
        Message("ALIGN: second destination point coincides with the first \xE2\x80\x94 translating only.",
                clModifyNote);
        TwoPairs = false;
        ApplyAlign(false);
        break;
      }
      DestPoint2 = P;
      TwoPairs = true;
      State = 5;
      InputMode = imText;
      SetPrompt("Scale objects based on alignment points? [Yes/No] <No>:");
      break;
    default:
      break;
  }
}

void TAlignCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::AsciiUpper(velmo::Trim(Text));
  switch (State) {
    case 0:
      if (velmo::HasSelection(*this))
        Snapshot();
      else
        Cancel();
      return;
    case 3:
      if (t.empty()) {
        TwoPairs = false;
        ApplyAlign(false);
      } else {
        Message("ALIGN: click a point, or press Enter to translate only.", clCmdError);
      }
      return;
    case 5:
      if (t == "Y" || t == "YES") {
        ApplyAlign(true);
      } else if (t.empty() || t == "N" || t == "NO") {
        ApplyAlign(false);
      } else {
        Message("Invalid input. Enter Yes or No.", clCmdError);
        SetPrompt("Scale objects based on alignment points? [Yes/No] <No>:");
      }
      return;
    default:
      return;
  }
}

void TAlignCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TAlignCmd::ApplyAlign(bool WithScale) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  TPoint3D delta;
  double angle = 0.0, factor = 1.0;
  AlignTransform(SourcePoint1, DestPoint1, SourcePoint2, DestPoint2, TwoPairs, WithScale, delta, angle, factor);
  if (!(delta.X == 0.0 && delta.Y == 0.0 && delta.Z == 0.0) || angle != 0.0 || factor != 1.0) {
    auto group = std::make_unique<TCompositeCommand>("Align");
    group->Add(std::make_unique<TMoveCommand>(Entities, delta));
    if (angle != 0.0) group->Add(std::make_unique<TRotateCommand>(Entities, DestPoint1, angle));
    if (factor != 1.0) group->Add(std::make_unique<TScaleCommand>(Entities, DestPoint1, factor));
    canvas->UndoManager->Execute(std::move(group));
    canvas->InvalidateSpatialIndex();
  }
  canvas->Modified();
  canvas->Invalidate();
  Message(velmo::Format("ALIGN: %d object(s) aligned.", {static_cast<int>(Entities.size())}), clCmdSuccess);
  Finish();
}
