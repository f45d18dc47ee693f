#include "CommandTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/UndoRedo.h"
#include "commands/framework/CommandText.h"
#include "core/CADLine.h"
#include "core/DrawObject.h"
#include "core/NumberText.h"

namespace velmo::test {
namespace {

TPoint3DArray VerticesOf(TDrawObject* E) {
  TPoint3DArray pts;
  E->GetTessellation(pts);
  return pts;
}

double SegmentDistance(double Px, double Py, double Ax, double Ay, double Bx, double By) {
  const double dx = Bx - Ax;
  const double dy = By - Ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((Px - Ax) * dx + (Py - Ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(Px - (Ax + t * dx), Py - (Ay + t * dy));
}

double Cross(double Ax, double Ay, double Bx, double By, double Cx, double Cy) {
  return (Bx - Ax) * (Cy - Ay) - (By - Ay) * (Cx - Ax);
}

bool SegmentsCross(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, const TPoint3D& D) {
  const double d1 = Cross(C.X, C.Y, D.X, D.Y, A.X, A.Y);
  const double d2 = Cross(C.X, C.Y, D.X, D.Y, B.X, B.Y);
  const double d3 = Cross(A.X, A.Y, B.X, B.Y, C.X, C.Y);
  const double d4 = Cross(A.X, A.Y, B.X, B.Y, D.X, D.Y);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool InsidePolygon(const TPoint3D& P, const std::vector<TPoint3D>& Poly) {
  bool inside = false;
  for (std::size_t i = 0, j = Poly.size() - 1; i < Poly.size(); j = i++) {
    if ((Poly[i].Y > P.Y) != (Poly[j].Y > P.Y) &&
        P.X < (Poly[j].X - Poly[i].X) * (P.Y - Poly[i].Y) / (Poly[j].Y - Poly[i].Y) + Poly[i].X)
      inside = !inside;
  }
  return inside;
}

// Any segment of Pts crosses any edge of Outline (closed when Closed).
bool CrossesOutline(const TPoint3DArray& Pts, const std::vector<TPoint3D>& Outline, bool Closed) {
  const std::size_t edges = Closed ? Outline.size() : Outline.size() - 1;
  for (std::size_t i = 0; i + 1 < Pts.size(); ++i)
    for (std::size_t k = 0; k < edges; ++k)
      if (SegmentsCross(Pts[i], Pts[i + 1], Outline[k], Outline[(k + 1) % Outline.size()])) return true;
  return false;
}

}  // namespace

// ===========================================================================
// TTestCanvasBridge
// ===========================================================================

TPoint TTestCanvasBridge::WorldToScreen(const TPoint3D& P) {
  return TPoint{static_cast<std::int32_t>(RoundHalfEven(P.X)),
                static_cast<std::int32_t>(ViewHeight - RoundHalfEven(P.Y))};
}

TPoint3D TTestCanvasBridge::ScreenToWorld(const TPoint& S) const {
  return TPoint3D{static_cast<double>(S.X), static_cast<double>(ViewHeight - S.Y), 0.0};
}

TDrawObject* TTestCanvasBridge::PickOtherObjectAt(const TPoint& ScreenPt, int Aperture) {
  if (Canvas() == nullptr) return nullptr;
  const TPoint3D w = ScreenToWorld(ScreenPt);
  const auto& items = Canvas()->Objects().Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!IsObjectPickable(*it)) continue;
    const TPoint3DArray pts = VerticesOf(*it);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const TPoint3D& a = pts[i];
      const TPoint3D& b = i + 1 < pts.size() ? pts[i + 1] : pts[i];
      if (SegmentDistance(w.X, w.Y, a.X, a.Y, b.X, b.Y) <= Aperture) return *it;
    }
  }
  return nullptr;
}

void TTestCanvasBridge::SelectInRect(const TPoint& TopLeft, const TPoint& BottomRight, bool Crossing, bool Remove) {
  RectCalls.push_back({TopLeft, BottomRight, Crossing, Remove});
  if (Canvas() == nullptr) return;
  const TPoint3D a = ScreenToWorld(TopLeft);
  const TPoint3D b = ScreenToWorld(BottomRight);
  const std::vector<TPoint3D> rect = {{a.X, a.Y, 0}, {b.X, a.Y, 0}, {b.X, b.Y, 0}, {a.X, b.Y, 0}};
  auto inRect = [&](const TPoint3D& p) {
    return p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) && p.Y >= std::min(a.Y, b.Y) &&
           p.Y <= std::max(a.Y, b.Y);
  };
  const std::vector<TDrawObject*> items = Canvas()->Objects().Items();
  for (TDrawObject* e : items) {
    if (!IsObjectPickable(e)) continue;
    const TPoint3DArray pts = VerticesOf(e);
    if (pts.empty()) continue;
    const bool all = std::all_of(pts.begin(), pts.end(), inRect);
    const bool any = std::any_of(pts.begin(), pts.end(), inRect) || CrossesOutline(pts, rect, true);
    if (Crossing ? any : all) {
      if (Remove)
        Canvas()->DeselectObject(e);
      else
        Canvas()->SelectObject(e);
    }
  }
}

void TTestCanvasBridge::SelectByPolygon(const std::vector<TPoint3D>& Pts, int Kind, bool Remove) {
  PolygonCalls.push_back({Pts, Kind, Remove});
  if (Canvas() == nullptr || Pts.size() < 2) return;
  const std::vector<TDrawObject*> items = Canvas()->Objects().Items();
  for (TDrawObject* e : items) {
    if (!IsObjectPickable(e)) continue;
    const TPoint3DArray pts = VerticesOf(e);
    if (pts.empty()) continue;
    bool hit = false;
    if (Kind == 2) {
      hit = CrossesOutline(pts, Pts, false);
    } else {
      auto inside = [&](const TPoint3D& p) { return InsidePolygon(p, Pts); };
      hit = Kind == 0 ? std::all_of(pts.begin(), pts.end(), inside)
                      : std::any_of(pts.begin(), pts.end(), inside) || CrossesOutline(pts, Pts, true);
    }
    if (!hit) continue;
    if (Remove)
      Canvas()->DeselectObject(e);
    else
      Canvas()->SelectObject(e);
  }
}

bool TTestCanvasBridge::FindGroup(const std::string& Name, std::vector<std::string>& Handles) {
  GroupNames.push_back(Name);
  for (const auto& [name, handles] : Groups) {
    if (SameTextAscii(name, Name)) {
      Handles = handles;
      return true;
    }
  }
  Handles.clear();
  return false;
}

void TTestCanvasBridge::SetOsnapOverride(TOsnapTypes Types, int Mode3D, const std::string& Echo) {
  OsnapEchoes.push_back(Echo);
  TCommandCanvasBridge::SetOsnapOverride(Types, Mode3D, Echo);
}

bool TTestCanvasBridge::RequestDragPreview() {
  ++DragPreviewRequests;
  return DragPreviewAvailable;
}

// ===========================================================================
// TCommandTestHarness
// ===========================================================================

TCommandTestHarness::TCommandTestHarness() {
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
  auto* line = new TCADLine(nullptr, A, B);
  Canvas.AddObject(line);
  return line;
}

}  // namespace velmo::test
