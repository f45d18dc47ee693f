#include "formats/native/VLMLValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>

#include "core/NumberText.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "entities/CADPolyline.h"
#include "entities/DrawObject.h"

using velmo::LowerAscii;
using velmo::SameTextAscii;

namespace {

// The attribute's text, or nullptr when it is absent or empty.
const char* AttrText(pugi::xml_node Element, const char* Name) {
  const pugi::xml_attribute a = Element.attribute(Name);
  if (!a) return nullptr;
  const char* v = a.value();
  return (v && *v) ? v : nullptr;
}

// --- Enumeration tables -------------------------------------------------------

struct TExtraName {
  const char* Name;
  std::int32_t Value;
};

// clang-format off
constexpr std::array<const char*, 9> kLineTypeNames{
    "ByLayer", "Solid", "Dashed", "Dotted", "DashDot", "DashDotDot", "Center", "Phantom", "Hidden"};
constexpr std::array<const char*, 21> kPointStyleNames{
    "Dot", "None", "Cross", "X", "Tick",
    "DotCircle", "CrossCircle", "XCircle", "TickCircle",
    "DotSquare", "CrossSquare", "XSquare", "TickSquare",
    "CircleSquare", "CrossCircleSquare", "XCircleSquare", "TickCircleSquare",
    "DotTriangle", "CrossTriangle", "XTriangle", "TickTriangle"};
constexpr std::array<TExtraName, 3> kPointStyleExtras{
    {{"Circle", psDotCircle}, {"Square", psDotSquare}, {"Triangle", psDotTriangle}}};
constexpr std::array<const char*, 4> kGridStyleNames{"Lines", "Dashed", "Dots", "Crosses"};
constexpr std::array<const char*, 4> kViewPlaneNames{"XY", "XZ", "YZ", "Custom"};
constexpr std::array<const char*, 4> kVPClipModeNames{"Rectangle", "Circle", "Polygon", "Entity"};
constexpr std::array<const char*, 4> kGridLineStyleNames{"Solid", "Dash", "Dot", "Cross"};
constexpr std::array<TExtraName, 2> kGridLineStyleExtras{{{"DashDot", glsDash}, {"DashDotDot", glsDash}}};
constexpr std::array<const char*, 4> kVPBorderStyleNames{"None", "Ticks", "Crosses", "Ladder"};
constexpr std::array<const char*, 2> kVPCoordModeNames{"World", "Local"};
constexpr std::array<const char*, 2> kVPLabelPosNames{"Below", "Above"};
constexpr std::array<const char*, 2> kArrowStyleNames{"Open", "Filled"};
constexpr std::array<const char*, 6> kPaperSizeNames{"A0", "A1", "A2", "A3", "A4", "Custom"};
constexpr std::array<const char*, 2> kLayoutOrientationNames{"Portrait", "Landscape"};
constexpr std::array<const char*, 19> kOsnapNames{
    "None", "Endpoint", "Midpoint", "Center", "Node", "Quadrant", "Intersection", "Nearest",
    "Perpendicular", "Tangent", "Insertion", "GeometricCenter", "ApparentIntersection", "Extension",
    "Parallel", "3DVertex", "3DMidEdge", "3DFaceCenter", "3DKnot"};
// clang-format on

std::string NameOf(std::span<const char* const> Names, std::int32_t Value) {
  if (Value < 0 || static_cast<std::size_t>(Value) >= Names.size()) return Names[0];
  return Names[static_cast<std::size_t>(Value)];
}

std::int32_t ValueOf(std::span<const char* const> Names, std::span<const TExtraName> Extras, std::string_view Text,
                     std::int32_t Fallback) {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (SameTextAscii(Text, Names[i])) return static_cast<std::int32_t>(i);
  for (const TExtraName& e : Extras)
    if (SameTextAscii(Text, e.Name)) return e.Value;
  return Fallback;
}

constexpr char kHex[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int HexPair(std::string_view Pair) {
  const int hi = HexDigit(Pair[0]);
  const int lo = HexDigit(Pair[1]);
  return (hi < 0 || lo < 0) ? 0 : hi * 16 + lo;
}

// The bulge of the segment starting at vertex Index, for the classes that
// carry bulges; 0 for every other class.
double EntityBulge(TDrawObject& Entity, int Index) {
  if (auto* p = dynamic_cast<TCADPolyline*>(&Entity)) return p->GetBulge(Index);
  return 0.0;
}

// Appends a vertex; a polyline keeps its bulge and width arrays in step.
void AppendVertex(TDrawObject& Entity, const TPoint3D& P, bool Bulges, double Bulge) {
  if (auto* p = dynamic_cast<TCADPolyline*>(&Entity)) {
    p->AddVertex(P);
    if (Bulges) p->SetBulge(p->PointCount() - 1, Bulge);
    return;
  }
  Entity.AddPoint(P);
}

}  // namespace

namespace velmo {

void TVLMLContext::RecordDocumentFolder(std::string_view FileName) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(std::string(FileName)), ec);
  if (ec) p = std::filesystem::path(std::string(FileName));
  std::string folder = p.lexically_normal().parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  NativeDocumentFolder = folder;
}

void TVLMLContext::SetLegacyLineWidthsFromRoot(pugi::xml_node Root) {
  const pugi::xml_attribute a = Root.attribute("lineweightUnit");
  LegacyLineWidths = !(a && std::string_view(a.value()) == "100mm");
}

void TVLMLTextWriter::Write(std::string_view Text) {
  buf_.append(Text);
  if (buf_.size() >= (1u << 16)) Flush();
}

void TVLMLTextWriter::WriteLine(std::string_view Text) {
  buf_.append(Text);
  buf_ += '\n';
  if (buf_.size() >= (1u << 16)) Flush();
}

void TVLMLTextWriter::Flush() {
  if (buf_.empty()) return;
  // Cleared first: a failed write must not hand the same bytes over twice.
  std::string pending;
  pending.swap(buf_);
  dest_.WriteBuffer(pending.data(), static_cast<std::int64_t>(pending.size()));
}

void StreamAppendAttr(std::string& Line, std::string_view Name, std::string_view Value) {
  Line += ' ';
  Line += Name;
  Line += "=\"";
  Line += Value;
  Line += '"';
}

std::string DomFloatText(double Value) { return FloatToStr(Value); }

std::string UnfoldTextLineBreaks(std::string_view Stored, bool Raw) {
  if (Raw) return std::string(Stored);
  std::string out;
  out.reserve(Stored.size());
  for (std::size_t i = 0; i < Stored.size(); ++i) {
    if (Stored[i] == '\\' && i + 1 < Stored.size() && Stored[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += Stored[i];
    }
  }
  return out;
}

std::string DropCarriageReturns(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (const char c : Text)
    if (c != '\r') out += c;
  return out;
}

bool TextToBoolDef(std::string_view Text, bool Default) {
  if (SameTextAscii(Text, "true")) return true;
  if (SameTextAscii(Text, "false")) return false;
  std::int64_t v = 0;
  if (TryStrToInt(Text, v)) return v != 0;
  double d = 0.0;
  if (TryStrToFloat(Text, d)) return d != 0.0;
  return Default;
}

}  // namespace velmo

// --- DOM setters and getters ----------------------------------------------------

void DomSetAttr(pugi::xml_node Element, const char* Name, std::string_view Text) {
  pugi::xml_attribute a = Element.attribute(Name);
  if (!a) a = Element.append_attribute(Name);
  if (IsXmlSafeText(Text)) {
    a.set_value(Text.data(), Text.size());
  } else {
    const std::string safe = XmlSafeText(Text);
    a.set_value(safe.data(), safe.size());
  }
}

void DomSetFloat(pugi::xml_node Element, const char* Name, double Value) {
  DomSetAttr(Element, Name, velmo::DomFloatText(Value));
}

void DomSetInt(pugi::xml_node Element, const char* Name, std::int64_t Value) {
  DomSetAttr(Element, Name, velmo::IntToStr(Value));
}

void DomSetBool(pugi::xml_node Element, const char* Name, bool Value) {
  DomSetAttr(Element, Name, Value ? "true" : "false");
}

std::string DomGetAttr(pugi::xml_node Element, const char* Name, std::string_view Default) {
  const char* v = AttrText(Element, Name);
  return v ? std::string(v) : std::string(Default);
}

double DomGetFloat(pugi::xml_node Element, const char* Name, double Default) {
  const char* v = AttrText(Element, Name);
  if (!v) return Default;
  double value = 0.0;
  return velmo::TryStrToFloat(velmo::TrimView(v), value) ? value : Default;
}

std::int32_t DomGetInt(pugi::xml_node Element, const char* Name, std::int32_t Default) {
  const char* v = AttrText(Element, Name);
  if (!v) return Default;
  int value = 0;
  return velmo::TryStrToInt(velmo::TrimView(v), value) ? value : Default;
}

std::int64_t DomGetInt64(pugi::xml_node Element, const char* Name, std::int64_t Default) {
  const char* v = AttrText(Element, Name);
  if (!v) return Default;
  std::int64_t value = 0;
  return velmo::TryStrToInt(velmo::TrimView(v), value) ? value : Default;
}

bool DomGetBool(pugi::xml_node Element, const char* Name, bool Default) {
  const char* v = AttrText(Element, Name);
  if (!v) return Default;
  if (SameTextAscii(v, "true")) return true;
  if (SameTextAscii(v, "false")) return false;
  return Default;
}

// --- Colours, line widths, enumerations ---------------------------------------------

std::string ColorToAttrText(std::int32_t Color) {
  if (Color == 0x1000000) return "ByLayer";
  if (Color == 0x2000000) return "ByBlock";
  if (Color == 0x1FFFFFFF) return "None";
  const auto c = static_cast<std::uint32_t>(Color);
  std::string out(6, '0');
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t byte = (c >> (8 * i)) & 0xFFu;
    out[static_cast<std::size_t>(2 * i)] = kHex[byte >> 4];
    out[static_cast<std::size_t>(2 * i + 1)] = kHex[byte & 0xFu];
  }
  return out;
}

std::int32_t ColorFromAttrText(std::string_view Text) {
  if (SameTextAscii(Text, "ByLayer")) return 0x1000000;
  if (SameTextAscii(Text, "ByBlock")) return 0x2000000;
  if (SameTextAscii(Text, "None")) return 0x1FFFFFFF;
  if (Text.size() != 6) return 0;
  return HexPair(Text.substr(0, 2)) + HexPair(Text.substr(2, 2)) * 256 + HexPair(Text.substr(4, 2)) * 65536;
}

std::int32_t NormalizeReadLineWidth(const velmo::TVLMLContext& Ctx, std::int32_t Value) {
  if (Ctx.LegacyLineWidths && Value >= 1 && Value <= 21) Value *= 10;
  return SnapToStandardLineweight(Value);
}

std::string LineTypeToName(TLineType Value) { return NameOf(kLineTypeNames, Value); }
std::string PointStyleToName(TPointStyle Value) { return NameOf(kPointStyleNames, Value); }
std::string GridStyleToName(TGridStyle Value) { return NameOf(kGridStyleNames, Value); }
std::string ViewPlaneToName(TViewPlane Value) { return NameOf(kViewPlaneNames, Value); }
std::string VPClipModeToName(TVPClipMode Value) { return NameOf(kVPClipModeNames, Value); }
std::string GridLineStyleToName(TGridLineStyle Value) { return NameOf(kGridLineStyleNames, Value); }
std::string VPBorderStyleToName(TVPBorderStyle Value) { return NameOf(kVPBorderStyleNames, Value); }
std::string VPCoordModeToName(TVPCoordMode Value) { return NameOf(kVPCoordModeNames, Value); }
std::string VPLabelPosToName(TVPLabelPos Value) { return NameOf(kVPLabelPosNames, Value); }
std::string ArrowStyleToName(std::int32_t Value) { return NameOf(kArrowStyleNames, Value); }
std::string PaperSizeToName(std::int32_t Value) { return NameOf(kPaperSizeNames, Value); }
std::string LayoutOrientationToName(std::int32_t Value) { return NameOf(kLayoutOrientationNames, Value); }

TLineType LineTypeFromName(std::string_view Text) {
  return static_cast<TLineType>(ValueOf(kLineTypeNames, {}, Text, ltByLayer));
}
TPointStyle PointStyleFromName(std::string_view Text) {
  return static_cast<TPointStyle>(ValueOf(kPointStyleNames, kPointStyleExtras, Text, psDot));
}
TGridStyle GridStyleFromName(std::string_view Text) {
  return static_cast<TGridStyle>(ValueOf(kGridStyleNames, {}, Text, gsLines));
}
TViewPlane ViewPlaneFromName(std::string_view Text) {
  return static_cast<TViewPlane>(ValueOf(kViewPlaneNames, {}, Text, vpXY));
}
TVPClipMode VPClipModeFromName(std::string_view Text) {
  return static_cast<TVPClipMode>(ValueOf(kVPClipModeNames, {}, Text, vcmRectangle));
}
TGridLineStyle GridLineStyleFromName(std::string_view Text) {
  return static_cast<TGridLineStyle>(ValueOf(kGridLineStyleNames, kGridLineStyleExtras, Text, glsDot));
}
TVPBorderStyle VPBorderStyleFromName(std::string_view Text) {
  return static_cast<TVPBorderStyle>(ValueOf(kVPBorderStyleNames, {}, Text, vbsNone));
}
TVPCoordMode VPCoordModeFromName(std::string_view Text) {
  return static_cast<TVPCoordMode>(ValueOf(kVPCoordModeNames, {}, Text, vcWorld));
}
TVPLabelPos VPLabelPosFromName(std::string_view Text) {
  return static_cast<TVPLabelPos>(ValueOf(kVPLabelPosNames, {}, Text, vlpBelow));
}
std::int32_t ArrowStyleFromName(std::string_view Text) { return ValueOf(kArrowStyleNames, {}, Text, 0); }
std::int32_t PaperSizeFromName(std::string_view Text) { return ValueOf(kPaperSizeNames, {}, Text, 3); }
std::int32_t LayoutOrientationFromName(std::string_view Text) { return ValueOf(kLayoutOrientationNames, {}, Text, 0); }

std::string OsnapTypesToText(TOsnapTypes Set) {
  std::string out;
  for (std::size_t i = 0; i < kOsnapNames.size(); ++i) {
    if (!Set.Contains(static_cast<TOsnapType>(i))) continue;
    if (!out.empty()) out += ',';
    out += kOsnapNames[i];
  }
  return out;
}

TOsnapTypes OsnapTypesFromText(std::string_view Text) {
  TOsnapTypes set;
  std::size_t start = 0;
  while (start <= Text.size()) {
    std::size_t comma = Text.find(',', start);
    if (comma == std::string_view::npos) comma = Text.size();
    std::string_view item = velmo::TrimView(Text.substr(start, comma - start));
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
    for (std::size_t i = 0; i < kOsnapNames.size(); ++i)
      if (SameTextAscii(item, kOsnapNames[i])) set.Include(static_cast<TOsnapType>(i));
    start = comma + 1;
  }
  return set;
}

// --- Points and children, DOM form ----------------------------------------------------

void DomWritePointChild(pugi::xml_node Parent, const char* Name, const TPoint3D& Point) {
  pugi::xml_node e = Parent.append_child(Name);
  DomSetFloat(e, "x", Point.X);
  DomSetFloat(e, "y", Point.Y);
  DomSetFloat(e, "z", Point.Z);
}

TPoint3D DomReadPointAttrs(pugi::xml_node Element) {
  return TPoint3D{DomGetFloat(Element, "x", 0.0), DomGetFloat(Element, "y", 0.0), DomGetFloat(Element, "z", 0.0)};
}

pugi::xml_node DomFindChild(pugi::xml_node Parent, const char* Name) {
  for (pugi::xml_node c = Parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == Name) return c;
  return pugi::xml_node();
}

TPoint3D DomReadPointChild(pugi::xml_node Parent, const char* Name) {
  const pugi::xml_node c = DomFindChild(Parent, Name);
  return c ? DomReadPointAttrs(c) : TPoint3D{0.0, 0.0, 0.0};
}

void DomWritePoints(pugi::xml_node Element, TDrawObject& Entity, bool Bulges) {
  pugi::xml_node points = Element.append_child("Points");
  for (int i = 0; i < Entity.PointCount(); ++i) {
    const TPoint3D p = Entity.GetPoint(i);
    pugi::xml_node e = points.append_child("P");
    DomSetFloat(e, "x", p.X);
    DomSetFloat(e, "y", p.Y);
    DomSetFloat(e, "z", p.Z);
    if (Bulges) DomSetFloat(e, "b", EntityBulge(Entity, i));
  }
}

void DomReadPoints(pugi::xml_node Element, TDrawObject& Entity, bool Bulges) {
  const pugi::xml_node points = DomFindChild(Element, "Points");
  if (!points) return;
  for (pugi::xml_node c = points.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || std::string_view(c.name()) != "P") continue;
    AppendVertex(Entity, DomReadPointAttrs(c), Bulges, Bulges ? DomGetFloat(c, "b", 0.0) : 0.0);
  }
}

// --- Streamed form ---------------------------------------------------------------------

std::string StreamFloatText(double Value) {
  if (Value == 0.0) return "0";
  if (!std::isfinite(Value)) return velmo::FloatToStr(Value);
  // The shortest fixed text that reads back as the same double.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

namespace {

// The length of the well-formed UTF-8 sequence of an XML character at P, 0
// when there is none.
std::size_t XmlCharLength(std::string_view Text, std::size_t P) {
  const auto b0 = static_cast<unsigned char>(Text[P]);
  if (b0 < 0x80) return (b0 >= 0x20 || b0 == 0x09 || b0 == 0x0A || b0 == 0x0D) ? 1 : 0;
  std::size_t n = 0;
  std::uint32_t cp = 0, min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (P + n > Text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(Text[P + i]);
    if ((b & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
  return n;
}

// Bytes that need a look: controls, the escaped characters, non-ASCII.
bool NeedsCare(unsigned char C) { return C < 0x20 || C >= 0x80 || C == '"' || C == '&' || C == '<' || C == '>'; }

}  // namespace

bool IsXmlSafeText(std::string_view Text) {
  std::size_t i = 0;
  while (i < Text.size()) {
    if (static_cast<unsigned char>(Text[i]) >= 0x20 && static_cast<unsigned char>(Text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = XmlCharLength(Text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string XmlSafeText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  std::size_t i = 0;
  while (i < Text.size()) {
    const std::size_t n = XmlCharLength(Text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
    } else {
      out.append(Text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string XmlEscapeText(std::string_view Text) {
  bool plain = true;
  for (const char c : Text)
    if (NeedsCare(static_cast<unsigned char>(c))) {
      plain = false;
      break;
    }
  if (plain) return std::string(Text);
  if (!IsXmlSafeText(Text)) return XmlEscapeText(XmlSafeText(Text));
  std::string out;
  out.reserve(Text.size() + 16);
  for (const char c : Text) {
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\t':
        out += "&#x9;";
        break;
      case '\n':
        out += "&#xA;";
        break;
      case '\r':
        out += "&#xD;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

std::string StreamPointLine(std::string_view Name, const TPoint3D& Point) {
  std::string line = "<";
  line += Name;
  velmo::StreamAppendAttr(line, "x", StreamFloatText(Point.X));
  velmo::StreamAppendAttr(line, "y", StreamFloatText(Point.Y));
  velmo::StreamAppendAttr(line, "z", StreamFloatText(Point.Z));
  return line;
}

}  // namespace

void StreamWritePointChild(velmo::TVLMLTextWriter& Out, std::string_view Name, const TPoint3D& Point) {
  std::string line = StreamPointLine(Name, Point);
  line += "/>";
  Out.WriteLine(line);
}

void StreamWritePointList(velmo::TVLMLTextWriter& Out, TDrawObject& Entity, bool Bulges) {
  Out.WriteLine("<Points>");
  for (int i = 0; i < Entity.PointCount(); ++i) {
    std::string line = StreamPointLine("P", Entity.GetPoint(i));
    if (Bulges) velmo::StreamAppendAttr(line, "b", StreamFloatText(EntityBulge(Entity, i)));
    line += "/>";
    Out.WriteLine(line);
  }
  Out.WriteLine("</Points>");
}
