#include "commands/query/CmdQueryList.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/query/CmdQuery.h"
#include "commands/query/QueryKinds.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr TColor clHeader = 0x008000;
constexpr TColor clNormal = 0;

const char kHex[] = "0123456789ABCDEF";

// The entity's own linetype name; empty for ByLayer.
std::string_view EntityLinetypeName(const TDrawObject& E) {
  if (!E.Extra().CustomLinetype.empty()) return E.Extra().CustomLinetype;
  return velmo::BuiltinLinetypeName(E.LineType);
}

}  // namespace

namespace velmo {

std::string CutListingText(std::string_view Text, std::size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return std::string(Text);
  std::size_t cut = MaxBytes;
  // Back to the first byte of the character that would be split.
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(Text.substr(0, cut)) + "…";
}

}  // namespace velmo

// ===========================================================================
// Formatting helpers
// ===========================================================================

std::string TListCmd::ColorText(std::int32_t Color) {
  if (Color == ColorByLayer) return "ByLayer";
  std::string s = "$";
  for (int shift : {0, 8, 16}) {
    const int byte = (Color >> shift) & 0xFF;
    s += kHex[byte >> 4];
    s += kHex[byte & 15];
  }
  return s;
}

double TListCmd::DegreesToUcs(double AngleDeg) const {
  const double a = AngleDeg * kDegToRad;
  const TCADCanvas* canvas = Canvas();
  return (canvas != nullptr ? canvas->WorldAngleToUcs(a) : a) / kDegToRad;
}

std::string TListCmd::FormatEntityAngle(bool InDegrees, double Angle) const {
  return FormatDirection(Canvas(), InDegrees ? Angle * kDegToRad : Angle);
}

void TListCmd::Line(std::string_view Label, const std::string& Value) {
  std::string s;
  s.reserve(Label.size() + Value.size());
  s += Label;
  s += Value;
  Message(std::move(s), clNormal);
}

std::string TListCmd::P(const TPoint3D& Pt) const { return FormatPoint(Pt); }
std::string TListCmd::P2(const TPoint3D& Pt) const { return FormatUcsPoint(Pt); }
std::string TListCmd::L(double V) const { return FormatLength(V); }
std::string TListCmd::D(double Radians) const { return FormatDirection(Canvas(), Radians); }
std::string TListCmd::E(double Degrees) const { return FormatEntityAngle(true, DegreesToUcs(Degrees)); }

// ===========================================================================
// Listing
// ===========================================================================

void TListCmd::ListCommonProperties(TDrawObject& Entity) {
  std::string type;
  Entity.GetTypeName(type);
  Message("── " + velmo::AsciiUpper(type) + " ──", clHeader);
  if (Entity.Layer != nullptr) Line("  Layer:        ", Entity.Layer->Name);
  if (!Entity.Handle.empty()) Line("  Handle:       ", Entity.Handle);
  Line("  Color:        ", ColorText(Entity.Color));
  const std::string_view ltype = EntityLinetypeName(Entity);
  if (!ltype.empty()) Line("  Linetype:     ", std::string(ltype));
  if (Entity.LinetypeScale != 1.0) Line("  Ltype scale:  ", L(Entity.LinetypeScale));
  if (Entity.Lineweight != -1) Line("  Line weight:  ", LineweightToStr(Entity.Lineweight));
}

void TListCmd::ListEntity(TDrawObject& Entity) {
  ListCommonProperties(Entity);
  if (const velmo::TQueryKind* kind = velmo::FindQueryKind(&Entity)) {
    if (kind->ListLines) kind->ListLines(*this, Entity);
    return;
  }
  // Any other kind: where it starts and ends.
  const int n = Entity.PointCount();
  if (n >= 1) Line("  Position:     ", P(Entity.GetPoint(0)));
  if (n >= 2) Line("  End:          ", P(Entity.GetPoint(n - 1)));
}

void TListCmd::ListSelection() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // A copy: nothing a listing does may change the selection, but the list
  // is walked by index only as long as it is the one it was.
  const std::vector<TDrawObject*> items = canvas->GetSelection().Items();
  for (TDrawObject* e : items) ListEntity(*e);
}

void TListCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    ListSelection();
    Finish();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects (press Enter or right-click to finish):");
}

void TListCmd::TextInput(const std::string& /*Text*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0)
    ListSelection();
  else
    Message("No objects selected.", clCmdError);
  Finish();
}

void TListCmd::Cancel() {
  Message("Cancelled.", clCmdError);
  Finish();
}

void TDbListCmd::Execute(const std::string& /*Args*/) {
  if (TCADCanvas* canvas = Canvas())
    for (TDrawObject* e : canvas->Objects()) ListEntity(*e);
  Finish();
}
