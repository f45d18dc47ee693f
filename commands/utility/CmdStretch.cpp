#include "commands/utility/CmdStretch.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CAD3DFace.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADSpline.h"
#include "entities/DrawObject.h"

using velmo::Format;
using velmo::Trim;

namespace {

constexpr TColor kRed = 255;
constexpr TColor kOlive = 32896;
constexpr TColor kBlack = 0;

double Sign(double V) { return V < 0.0 ? -1.0 : 1.0; }

double Cross2D(double AX, double AY, double BX, double BY) { return AX * BY - AY * BX; }

}  // namespace

TPoint3D& LastStretchDisplacement() {
  static TPoint3D last{};
  return last;
}

bool PointInWindow(const TPoint3D& P, const TPoint3D& Min, const TPoint3D& Max) {
  return Min.X <= P.X && P.X <= Max.X && Min.Y <= P.Y && P.Y <= Max.Y;
}

bool IsStretchable(const TDrawObject* E) {
  if (E == nullptr) return false;
  const std::type_info& t = typeid(*E);
  return t == typeid(TCADLine) || t == typeid(TCADPolyline) || t == typeid(TCAD3DPolyline) ||
         t == typeid(TCADArc) || t == typeid(TCADSpline) || t == typeid(TCADFace);
}

void StretchArcEnd(TCADArc& A, int I, const TPoint3D& D) {
  const TPoint3D p0 = A.GetPoint(0), p1 = A.GetPoint(1), p2 = A.GetPoint(2);
  const double cx = p2.X - p0.X, cy = p2.Y - p0.Y;
  const double l = std::hypot(cx, cy);
  const TPoint3D moved = PointAdd(A.GetPoint(I), D);
  if (l < 1e-12) {
    A.SetPoint(I, moved);
    return;
  }
  const TPoint3D centre = A.GetCenter();
  const double r = A.GetRadius();
  const double mx = (p0.X + p2.X) / 2, my = (p0.Y + p2.Y) / 2;
  const double s = Sign(Cross2D(cx, cy, p1.X - p0.X, p1.Y - p0.Y) == 0.0 ? 1.0
                                                                         : Cross2D(cx, cy, p1.X - p0.X, p1.Y - p0.Y));
  const double sc = Sign(Cross2D(cx, cy, centre.X - p0.X, centre.Y - p0.Y) == 0.0
                             ? 1.0
                             : Cross2D(cx, cy, centre.X - p0.X, centre.Y - p0.Y));
  const double e = std::hypot(centre.X - mx, centre.Y - my);
  const double h = sc == s ? r + e : r - e;
  const double k = 2 * h / l;
  A.SetPoint(I, moved);
  const TPoint3D q0 = A.GetPoint(0), q2 = A.GetPoint(2);
  const double nx = q2.X - q0.X, ny = q2.Y - q0.Y;
  const double l2 = std::hypot(nx, ny);
  if (l2 < 1e-12) return;
  const double off = s * (k * l2 / 2);
  const TPoint3D mid{(q0.X + q2.X) / 2 + off * (-ny / l2), (q0.Y + q2.Y) / 2 + off * (nx / l2), (q0.Z + q2.Z) / 2};
  A.SetPoint(1, mid);
}

bool TStretchCmd::ParseDisplacement(const std::string& Text, TPoint3D& D) {
  D = TPoint3D{};
  const std::string t = Trim(Text);
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = t.find(',', start);
    parts.push_back(Trim(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return false;
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!velmo::TryStrToFloat(parts[i], v[i])) return false;
  D = TPoint3D{v[0], v[1], v[2]};
  return true;
}

int StretchObjects(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Objects, const TPoint3D& WindowMin,
                   const TPoint3D& WindowMax, bool WindowValid, const TPoint3D& D, int& Stretched, int& Moved) {
  Stretched = 0;
  Moved = 0;
  if (std::fabs(D.X) < 1e-12 && std::fabs(D.Y) < 1e-12 && std::fabs(D.Z) < 1e-12) return 0;
  auto group = std::make_unique<TCompositeCommand>("Stretch");
  std::vector<TDrawObject*> moveList;
  for (TDrawObject* e : Objects) {
    const int n = e->PointCount();
    if (!WindowValid) {
      moveList.push_back(e);
      continue;
    }
    if (n == 0) {
      if (PointInWindow(TPoint3D{e->Bounds.MinX, e->Bounds.MinY, 0}, WindowMin, WindowMax) &&
          PointInWindow(TPoint3D{e->Bounds.MaxX, e->Bounds.MaxY, 0}, WindowMin, WindowMax))
        moveList.push_back(e);
      continue;
    }
    int k = 0;
    for (int i = 0; i < n; ++i)
      if (PointInWindow(e->GetPoint(i), WindowMin, WindowMax)) ++k;
    if (k == n) {
      moveList.push_back(e);
      continue;
    }
    if (k == 0 || !IsStretchable(e)) continue;
    auto record = std::make_unique<TEntityStateCommand>(e);
    record->CaptureBefore();
    if (auto* arc = dynamic_cast<TCADArc*>(e)) {
      if (n < 3) continue;
      const bool startIn = PointInWindow(arc->GetPoint(0), WindowMin, WindowMax);
      const bool endIn = PointInWindow(arc->GetPoint(2), WindowMin, WindowMax);
      if (startIn && endIn) {
        for (int i = 0; i < 3; ++i) arc->SetPoint(i, PointAdd(arc->GetPoint(i), D));
      } else if (startIn || endIn) {
        StretchArcEnd(*arc, startIn ? 0 : 2, D);
      } else {
        continue;  // only the middle vertex inside: unchanged
      }
    } else {
      for (int i = 0; i < n; ++i)
        if (PointInWindow(e->GetPoint(i), WindowMin, WindowMax)) e->SetPoint(i, PointAdd(e->GetPoint(i), D));
    }
    e->SyncFromPoints();
    e->UpdateBounds();
    record->CaptureAfter();
    group->Add(std::move(record));
    ++Stretched;
  }
  if (!moveList.empty()) {
    auto move = std::make_unique<TMoveCommand>(moveList, D);
    move->Execute();
    group->Add(std::move(move));
    Moved = static_cast<int>(moveList.size());
  }
  if (Stretched + Moved > 0) {
    Canvas->UndoManager->AddExecuted(std::move(group));
    Canvas->InvalidateSpatialIndex();
    Canvas->Modified();
    Canvas->Refresh();
  }
  return Stretched + Moved;
}

void RegisterStretchCommands(TCADCommandRegistry& Registry) {
  Registry.RegisterCommand("STRETCH", "S", "Edit", "Stretch objects crossed by a selection window",
                           CommandClassOf<TStretchCmd>());
}

// ===========================================================================
// STRETCH
// ===========================================================================

void TStretchCmd::Execute(const std::string&) {
  Objects.clear();
  WindowStamp = Canvas()->SelectionRectCount;
  if (Canvas()->GetSelection().Count() > 0) {
    SelectionDone();
    return;
  }
  Step = 0;
  Message("Select objects to stretch by crossing-window or crossing-polygon...", kBlack);
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TStretchCmd::SelectionDone() {
  TCADCanvas* canvas = Canvas();
  LockedObjectsNote();
  Objects.assign(canvas->GetSelection().Items().begin(), canvas->GetSelection().Items().end());
  WindowValid = canvas->SelectionRectCount != WindowStamp && canvas->LastSelectionCrossing;
  const TBoundingBox& box = canvas->LastSelectionBox;
  WindowMin = TPoint3D{box.MinX, box.MinY, box.MinZ};
  WindowMax = TPoint3D{box.MaxX, box.MaxY, box.MaxZ};
  BasePrompt();
}

void TStretchCmd::BasePrompt() {
  Step = 1;
  InputMode = imPoint;
  SetPointPrompt("Specify base point or [Displacement] <Displacement>:", false);
}

void TStretchCmd::SecondPrompt() {
  Step = 2;
  InputMode = imPoint;
  SetPointPrompt("Specify second point or <use first point as displacement>:", true);
  SetBasePoint(StretchBase, 0.0);
}

void TStretchCmd::DisplacementPrompt() {
  Step = 3;
  InputMode = imText;
  const TPoint3D& d = LastStretchDisplacement();
  SetPrompt(Format("Specify displacement <%.4f, %.4f, %.4f>:", {d.X, d.Y, d.Z}));
}

void TStretchCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (Step) {
    case 0:
      if (Canvas()->GetSelection().Count() > 0) {
        SelectionDone();
      } else {
        Message("No objects selected.", kRed);
        Finish();
      }
      return;
    case 1:
      if (t.empty() || velmo::SameTextAscii(t, "D") || velmo::SameTextAscii(t, "DISPLACEMENT")) {
        DisplacementPrompt();
      } else {
        Message("Invalid point or option keyword.", kRed);
        BasePrompt();
      }
      return;
    case 2:
      if (t.empty()) {
        ApplyStretch(StretchBase);
      } else {
        Message("Invalid point.", kRed);
        SecondPrompt();
      }
      return;
    case 3: {
      if (t.empty()) {
        ApplyStretch(LastStretchDisplacement());
        return;
      }
      TPoint3D d;
      if (ParseDisplacement(t, d)) {
        ApplyStretch(d);
      } else {
        Message("A displacement is x,y or x,y,z.", kRed);
        DisplacementPrompt();
      }
      return;
    }
    default:
      return;
  }
}

void TStretchCmd::PointInput(const TPoint3D& P, bool, velmo::TShiftState, int, int) {
  if (Step == 1) {
    StretchBase = P;
    SecondPrompt();
  } else if (Step == 2) {
    ApplyStretch(PointSub(P, StretchBase));
  }
}

void TStretchCmd::MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) {
  if (Button == velmo::mbRight) {
    Cancel();
    return;
  }
  if (Button == velmo::mbLeft) PointInput(P, false, Shift, X, Y);
}

void TStretchCmd::ApplyStretch(const TPoint3D& D) {
  LastStretchDisplacement() = D;
  Canvas()->ClearSelection();
  int stretched = 0, moved = 0;
  StretchObjects(Canvas(), Objects, WindowMin, WindowMax, WindowValid, D, stretched, moved);
  if (stretched == 0 && moved == 0)
    Message("STRETCH: nothing to stretch - no vertex of the selected objects is inside the crossing window.", kOlive);
  Finish();
}

void TStretchCmd::Cancel() {
  Message("*Cancel*", kRed);
  Finish();
}
