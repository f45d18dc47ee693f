// Typed coordinates and command tokens: the text routines that turn a typed
// point into a drawing point, and the built-in tools' typed point entry
// (coordinates and direct distances).
#include <cmath>
#include <numbers>

#include "canvas/CADCanvas.h"
#include "core/CivilDatabase.h"
#include "core/NumberText.h"
#include "core/ScopeExit.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// AUNITS of surveyor's bearings, which carry their own direction.
constexpr std::int32_t kSurveyorUnits = 4;

// A parsed coordinate before it is placed: the local point, how many fields
// it had (a polar form counts as two) and the frame it is read in.
struct TLocalCoordinate {
  TPoint3D Local;
  int Fields = 0;
  TUcsFrame Frame;
};

// "[*]x,y[,z]" or "[*]dist<angle".
bool ParseLocalCoordinate(std::string_view Text, const TCoordInputContext& Context, TLocalCoordinate& Out) {
  Out.Frame = Context.Ucs;
  if (!Text.empty() && Text.front() == '*') {
    InitWorldUcsFrame(Out.Frame);
    Text.remove_prefix(1);
  }
  const std::size_t lt = Text.find('<');
  if (lt == std::string_view::npos) {
    std::string a, b, c;
    const int n = SplitCoordinateFields(Text, a, b, c);
    if (n != 2 && n != 3) return false;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!ParseInvariantFloat(a, x) || !ParseInvariantFloat(b, y)) return false;
    if (n == 3 && !ParseInvariantFloat(c, z)) return false;
    Out.Local = TPoint3D{x, y, z};
    Out.Fields = n;
    return true;
  }
  double distance = 0.0, angle = 0.0;
  if (!ParseInvariantFloat(Text.substr(0, lt), distance)) return false;
  if (!ParseAngleInput(Text.substr(lt + 1), Context, angle)) return false;
  Out.Local = TPoint3D{distance * std::cos(angle), distance * std::sin(angle), 0.0};
  Out.Fields = 2;
  return true;
}

bool PlaceAbsolute(const TLocalCoordinate& C, const TPoint3D& LastPoint, bool HasLastPoint, TPoint3D& P) {
  TPoint3D local = C.Local;
  // A typed X,Y keeps the last point's elevation in that frame.
  if (C.Fields == 2 && HasLastPoint) {
    TPoint3D last;
    WorldToUcs(last, C.Frame, LastPoint);
    local.Z = last.Z;
  }
  UcsToWorld(P, C.Frame, local);
  return true;
}

}  // namespace

// ===========================================================================
// Text routines
// ===========================================================================

bool ParseInvariantFloat(std::string_view Text, double& Value) {
  return velmo::TryStrToFloat(velmo::TrimView(Text), Value);
}

int SplitCoordinateFields(std::string_view Text, std::string& A, std::string& B, std::string& C) {
  A.clear();
  B.clear();
  C.clear();
  const std::size_t c1 = Text.find(',');
  if (c1 == std::string_view::npos) {
    A = std::string(Text);
    return 1;
  }
  A = std::string(Text.substr(0, c1));
  const std::size_t c2 = Text.find(',', c1 + 1);
  if (c2 == std::string_view::npos) {
    B = std::string(Text.substr(c1 + 1));
    return 2;
  }
  B = std::string(Text.substr(c1 + 1, c2 - c1 - 1));
  const std::string_view rest = Text.substr(c2 + 1);
  if (rest.find(',') != std::string_view::npos) {
    A.clear();
    B.clear();
    return 0;
  }
  C = std::string(rest);
  return 3;
}

bool ParseAngleInput(std::string_view Text, const TCoordInputContext& Context, double& Radians) {
  Radians = 0.0;
  double a = 0.0;
  if (Context.AUnits != 0) {
    if (!ParseAngle(Text, Context.AUnits, 0, a)) return false;
  } else {
    double degrees = 0.0;
    if (!ParseInvariantFloat(Text, degrees)) return false;
    a = degrees * kDegToRad;
  }
  if (Context.AUnits != kSurveyorUnits) {
    if (Context.AngDir == 1) a = -a;
    a += Context.AngBase * kDegToRad;
  }
  Radians = a;
  return true;
}

void InitCoordinateInputContext(TCoordInputContext& Context) { InitCoordInputContext(Context); }

namespace {

// A point the view can show: every coordinate a number within
// kMaxDrawableCoordinate. Beyond it a double no longer resolves a thousandth
// of a unit, and the view's extents and scale computations overflow.
constexpr double kMaxDrawableCoordinate = 1e15;

bool Drawable(const TPoint3D& P) {
  return std::abs(P.X) <= kMaxDrawableCoordinate && std::abs(P.Y) <= kMaxDrawableCoordinate &&
         std::abs(P.Z) <= kMaxDrawableCoordinate;
}

bool ParseCoordinateTextUnchecked(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint,
                                  TCADCanvas* Canvas, const TCoordInputContext& Context, TPoint3D& P);

}  // namespace

bool ParseCoordinateText(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint, TCADCanvas* Canvas,
                         const TCoordInputContext& Context, TPoint3D& P) {
  // A typed value that cannot be drawn (NaN, an infinity, 1e308) is no point:
  // the prompt refuses it as it refuses any other text that is no point.
  if (!ParseCoordinateTextUnchecked(Text, LastPoint, HasLastPoint, Canvas, Context, P)) return false;
  if (Drawable(P)) return true;
  P = TPoint3D{};
  return false;
}

namespace {

bool ParseCoordinateTextUnchecked(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint,
                                  TCADCanvas* Canvas, const TCoordInputContext& Context, TPoint3D& P) {
  P = TPoint3D{};
  const std::string_view text = velmo::TrimView(Text);
  if (text.empty()) return false;

  TLocalCoordinate c;
  TPoint3D result;
  if (text.front() == '#') {
    const std::string_view rest = text.substr(1);
    if (rest.find_first_of(",<") != std::string_view::npos) {
      if (!ParseLocalCoordinate(rest, Context, c)) return false;
      PlaceAbsolute(c, LastPoint, HasLastPoint, result);
      P = result;
      return true;
    }
    if (Canvas == nullptr || rest.empty()) return false;
    // A survey point number: its coordinates come from the drawing's survey
    // database, which the drawing model does not hold yet; until it does no
    // number resolves.
    return false;
  }
  if (text.front() == '@') {
    if (!HasLastPoint) return false;
    if (!ParseLocalCoordinate(text.substr(1), Context, c)) return false;
    TPoint3D d;
    UcsDirToWorld(d, c.Frame, c.Local);
    P = PointAdd(LastPoint, d);
    return true;
  }
  if (!ParseLocalCoordinate(text, Context, c)) return false;
  PlaceAbsolute(c, LastPoint, HasLastPoint, result);
  P = result;
  return true;
}

}  // namespace

bool ParseWorldCoordinateText(std::string_view Text, const TPoint3D& LastPoint, bool HasLastPoint,
                              TCADCanvas* Canvas, TPoint3D& P) {
  TCoordInputContext context;
  InitCoordinateInputContext(context);
  return ParseCoordinateText(Text, LastPoint, HasLastPoint, Canvas, context, P);
}

void ParseCommandTokens(std::vector<std::string>& Tokens, std::string_view Line) {
  Tokens.clear();
  std::size_t i = 0;
  const std::size_t n = Line.size();
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (true) {
    while (i < n && blank(Line[i])) ++i;
    if (i >= n) return;
    if (Line[i] == '"') {
      const std::size_t start = i + 1;
      const std::size_t close = Line.find('"', start);
      if (close == std::string_view::npos) {
        Tokens.emplace_back(Line.substr(start));
        return;
      }
      Tokens.emplace_back(Line.substr(start, close - start));
      i = close + 1;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !blank(Line[i]) && Line[i] != '"') ++i;
    Tokens.emplace_back(Line.substr(start, i - start));
  }
}

// ===========================================================================
// Typed points of the built-in tools
// ===========================================================================

bool TCADCanvas::EnterTypedPoint(std::string_view Text) {
  // The point pick takes typed points too (its press takes the fed point).
  if (CurrentTool == dtNone || (State != cstDrawing && CurrentTool != dtPickPoint)) return false;

  TCoordInputContext context;
  GetCoordinateInputContext(context);
  TPoint3D p;
  if (ParseCoordinateText(Text, LastPoint, LastPointValid, this, context, p)) {
    FeedTypedPoint(p);
    return true;
  }

  // Direct distance entry along the rubber band towards the cursor.
  if (!ToolObject || !LastPointValid) return false;
  std::string number(velmo::TrimView(Text));
  for (char& ch : number)
    if (ch == ',') ch = '.';
  double distance = 0.0;
  if (!velmo::TryStrToFloat(number, distance) || !(distance > 0.0)) return false;
  double vx = CursorPoint.X - LastPoint.X, vy = CursorPoint.Y - LastPoint.Y;
  double len = std::sqrt(vx * vx + vy * vy);
  if (len < 1e-12) {
    vx = 1.0;
    vy = 0.0;
    len = 1.0;
  }
  FeedTypedPoint(TPoint3D{LastPoint.X + vx / len * distance, LastPoint.Y + vy / len * distance, LastPoint.Z});
  return true;
}

void TCADCanvas::FeedTypedPoint(const TPoint3D& P) {
  CursorPoint = P;
  InjectingPoint = true;
  velmo::TScopeExit injected([this] { InjectingPoint = false; });
  InjectToolPress(false);
  MouseIsDown = false;
  LastPoint = P;
  LastPointValid = true;
}

void TCADCanvas::FinishToolByEnter() {
  if (CurrentTool == dtNone) return;
  InjectToolPress(true);
  MouseIsDown = false;
}

void TCADCanvas::SetLastPoint(const TPoint3D& P) {
  LastPoint = P;
  LastPointValid = true;
}
