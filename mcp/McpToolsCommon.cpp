#include "mcp/McpToolsCommon.h"

#include <algorithm>
#include <cmath>

#include "canvas/CADCanvas.h"

namespace {

const TJson* Member(const TJson* Arguments, const std::string& Name) {
  if (!Arguments || !Arguments->is_object()) return nullptr;
  const auto it = Arguments->find(Name);
  return it == Arguments->end() ? nullptr : &*it;
}

double NumberOr0(const TJson& V) { return V.is_number() ? V.get<double>() : 0.0; }

bool SameWithin(double A, double B) {
  const double scale = std::max(std::fabs(A), std::fabs(B));
  return std::fabs(A - B) <= (scale < 1.0 ? 1e-12 : 1e-12 * scale);
}

}  // namespace

std::string ReadStringArg(const TJson* Arguments, const std::string& Name, const std::string& Default) {
  const TJson* v = Member(Arguments, Name);
  return (v && v->is_string()) ? v->get<std::string>() : Default;
}

std::int32_t ReadIntArg(const TJson* Arguments, const std::string& Name, std::int32_t Default, std::int32_t Min,
                        std::int32_t Max) {
  const TJson* v = Member(Arguments, Name);
  double value = Default;
  if (v && v->is_number()) value = std::nearbyint(v->get<double>());
  value = std::clamp(value, static_cast<double>(Min), static_cast<double>(Max));
  return static_cast<std::int32_t>(value);
}

bool ReadRectArg(const TJson* Arguments, const std::string& Name, TBoundingBox& Rect, std::string& Error) {
  Rect = TBoundingBox{};
  const TJson* v = Member(Arguments, Name);
  if (!v || v->is_null()) return false;
  if (!v->is_object()) {
    Error = "\"" + Name + "\" must be an object {x1,y1,x2,y2}";
    return true;
  }
  for (const char* k : {"x1", "y1", "x2", "y2"})
    if (!v->contains(k)) {
      Error = "\"" + Name + "\" needs all of x1, y1, x2, y2";
      return true;
    }
  const double x1 = NumberOr0((*v)["x1"]), y1 = NumberOr0((*v)["y1"]);
  const double x2 = NumberOr0((*v)["x2"]), y2 = NumberOr0((*v)["y2"]);
  if (SameWithin(x1, x2) || SameWithin(y1, y2)) {
    Error = "\"" + Name + "\" has zero width or height";
    return true;
  }
  Rect.MinX = std::min(x1, x2);
  Rect.MaxX = std::max(x1, x2);
  Rect.MinY = std::min(y1, y2);
  Rect.MaxY = std::max(y1, y2);
  return true;
}

bool ReadPointArg(const TJson* Arguments, const std::string& Name, TPoint3D& P, std::string& Error) {
  const TJson* v = Member(Arguments, Name);
  if (!v) return false;
  if (v->is_object()) {
    const auto x = v->find("x"), y = v->find("y"), z = v->find("z");
    if (x != v->end() && y != v->end() && x->is_number() && y->is_number()) {
      P = TPoint3D{x->get<double>(), y->get<double>(), (z != v->end() && z->is_number()) ? z->get<double>() : 0.0};
      return true;
    }
  } else if (v->is_array() && (v->size() == 2 || v->size() == 3) &&
             std::all_of(v->begin(), v->end(), [](const TJson& e) { return e.is_number(); })) {
    P = TPoint3D{(*v)[0].get<double>(), (*v)[1].get<double>(), v->size() == 3 ? (*v)[2].get<double>() : 0.0};
    return true;
  }
  Error = "\"" + Name + "\" must be a point: {\"x\":..,\"y\":..,\"z\":..} or [x,y,z]";
  return false;
}

TJson PointToJson(const TPoint3D& P) {
  TJson o = TJson::object();
  o["x"] = P.X;
  o["y"] = P.Y;
  o["z"] = P.Z;
  return o;
}

TJson BoundsToJson(const TPoint3D& Min, const TPoint3D& Max) {
  TJson o = TJson::object();
  o["min"] = PointToJson(Min);
  o["max"] = PointToJson(Max);
  return o;
}

TJson BoundsToJson(const TBoundingBox& Box) {
  return BoundsToJson(TPoint3D{Box.MinX, Box.MinY, Box.MinZ}, TPoint3D{Box.MaxX, Box.MaxY, Box.MaxZ});
}

std::string ColorToHexText(std::int32_t Color) {
  static const char hex[] = "0123456789ABCDEF";
  const std::uint32_t c = static_cast<std::uint32_t>(Color);
  const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  std::string s = "#";
  for (unsigned v : {r, g, b}) {
    s += hex[v >> 4];
    s += hex[v & 15];
  }
  return s;
}

TJson StringsToJsonArray(const std::vector<std::string>& Lines) {
  TJson a = TJson::array();
  for (const auto& l : Lines) a.push_back(l);
  return a;
}

std::string AsciiLower(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}

std::string AsciiUpperText(std::string S) {
  for (char& c : S)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return S;
}

bool SameTextIgnoreCase(const std::string& A, const std::string& B) { return AsciiLower(A) == AsciiLower(B); }

std::string TrimText(const std::string& S) {
  const auto first = S.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = S.find_last_not_of(" \t\r\n");
  return S.substr(first, last - first + 1);
}

TDrawObject* FindSurfaceByName(TCADCanvas*, const std::string&) { return nullptr; }

std::string SurfaceNotFoundMessage(TCADCanvas*, const std::string& Name) {
  return "Surface '" + Name + "' not found. Existing: (none)";
}
