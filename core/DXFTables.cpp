#include "core/DXFTables.h"

#include "core/Colors.h"
#include "core/DXFStream.h"
#include "core/NumberText.h"

namespace {

struct TReleaseInfo {
  const char* Code;
  const char* DisplayName;
};

constexpr TReleaseInfo kReleases[7] = {
    {"AC1009", "R12 / AC1009 simplified"}, {"AC1015", "R2000 / AC1015"},
    {"AC1018", "R2004 / AC1018"},          {"AC1021", "R2007 / AC1021"},
    {"AC1024", "R2010 / AC1024"},          {"AC1027", "R2013 / AC1027"},
    {"AC1032", "R2018 / AC1032"},
};

// Release order of the save dialog: newest first.
constexpr std::int32_t kFilterOrder[7] = {6, 5, 4, 3, 2, 1, 0};

std::int32_t ClampRelease(std::int32_t Index) { return Index >= 0 && Index <= 5 ? Index : 6; }

bool StartsWith(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && Text.compare(0, Prefix.size(), Prefix) == 0;
}

}  // namespace

// --- Colours and linetypes ---------------------------------------------------

std::int32_t DxfColorNumber(std::int32_t Colour) {
  if (Colour == ColorByLayer) return 256;
  if (Colour == ColorByBlock) return 0;
  return RGBToACI(static_cast<std::uint32_t>(Colour));
}

void WriteDxfColorCodes(TDXFWriter* Writer, std::int32_t Colour) {
  if (!Writer || Colour == ColorByLayer) return;
  if (Colour == ColorByBlock) {
    Writer->WriteInt(62, 0);
    return;
  }
  const auto c = static_cast<std::uint32_t>(Colour);
  const std::uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  Writer->WriteInt(62, DxfColorNumber(Colour));
  Writer->WriteInt(420, static_cast<std::int32_t>((red << 16) | (green << 8) | blue));
}

std::string LinetypeNameOfKind(TLineType Kind) {
  switch (Kind) {
    case ltByLayer: return "ByLayer";
    case ltDashed: return "DASHED";
    case ltDotted: return "DOT";
    case ltDashDot: return "DASHDOT";
    case ltDashDotDot: return "DIVIDE";
    case ltCenter: return "CENTER";
    case ltPhantom: return "PHANTOM";
    case ltHidden: return "HIDDEN";
    default: return "Continuous";
  }
}

bool LinetypeKindOfName(std::string_view Name, TLineType& Kind) {
  struct TEntry {
    std::string_view Name;
    TLineType Kind;
  };
  static constexpr TEntry kNames[] = {
      {"CONTINUOUS", ltSolid}, {"SOLID", ltSolid},           {"BYLAYER", ltByLayer},
      {"DASHED", ltDashed},    {"DOT", ltDotted},            {"DOTTED", ltDotted},
      {"DASHDOT", ltDashDot},  {"DIVIDE", ltDashDotDot},     {"DASHDOTDOT", ltDashDotDot},
      {"CENTER", ltCenter},    {"PHANTOM", ltPhantom},       {"HIDDEN", ltHidden},
  };
  const std::string key = velmo::DxfUpperAscii(velmo::TrimView(Name));
  for (const TEntry& e : kNames) {
    if (key == e.Name) {
      Kind = e.Kind;
      return true;
    }
  }
  return false;
}

// --- Number format -----------------------------------------------------------

void InvariantFormatSettings(velmo::NumberFormatSettings& Settings) {
  Settings.DecimalSeparator = '.';
  Settings.ThousandSeparator = '\0';
}

// --- Stable handles ----------------------------------------------------------

std::string DxfHandleForName(std::string_view Name, std::uint32_t Namespace) {
  std::string key = velmo::DxfUpperAscii(velmo::TrimView(Name));
  if (key.empty()) key = "STANDARD";
  std::uint32_t h = 0x811C9DC5u ^ Namespace;
  for (const char c : key) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return velmo::Format("%.8x", {static_cast<unsigned long long>(h | Namespace)});
}

// --- Releases and the save dialog --------------------------------------------

std::string DxfReleaseCode(std::int32_t Index) { return kReleases[ClampRelease(Index)].Code; }

std::int32_t DxfVersionIndexOfCode(std::string_view Code) {
  const std::string key = velmo::DxfUpperAscii(velmo::TrimView(Code));
  if (key == "AC1006" || key == "AC1009" || key == "AC1012" || key == "AC1014") return 0;
  for (std::int32_t i = 1; i <= 5; ++i) {
    if (key == kReleases[i].Code) return i;
  }
  return 6;
}

void DxfMaintenanceVersion(std::int32_t Index, std::int32_t& GroupCode, std::int32_t& Value) {
  switch (Index) {
    case 0: GroupCode = 0; Value = 0; break;
    case 1: GroupCode = 70; Value = 6; break;
    case 2: GroupCode = 70; Value = 0; break;
    case 3: GroupCode = 70; Value = 25; break;
    case 4: GroupCode = 70; Value = 6; break;
    case 5: GroupCode = 70; Value = 105; break;
    default: GroupCode = 90; Value = 4; break;
  }
}

std::string DxfVersionDisplayName(std::int32_t Index) { return kReleases[ClampRelease(Index)].DisplayName; }

std::string DxfSaveFilter() {
  std::string filter;
  for (std::size_t i = 0; i < 7; ++i) {
    if (i > 0) filter += '|';
    filter += "DXF ASCII ";
    filter += DxfVersionDisplayName(kFilterOrder[i]);
    filter += " (*.dxf)|*.dxf";
  }
  for (std::size_t i = 0; i < 6; ++i) {
    filter += "|DXF Binary ";
    filter += DxfVersionDisplayName(kFilterOrder[i]);
    filter += " (*.dxf)|*.dxf";
  }
  return filter;
}

void DxfFilterIndexToVersion(std::int32_t FilterIndex, std::int32_t& Index, bool& Binary) {
  if (FilterIndex >= 1 && FilterIndex <= 7) {
    Index = kFilterOrder[FilterIndex - 1];
    Binary = false;
  } else if (FilterIndex >= 8 && FilterIndex <= 13) {
    Index = kFilterOrder[FilterIndex - 8];
    Binary = true;
  } else {
    Index = 6;
    Binary = false;
  }
}

// --- UCS reading ---------------------------------------------------------------

void InitDxfUcsRead(TDxfUcsRead& Ucs) {
  for (TDxfUcsSet* set : {&Ucs.Model, &Ucs.Paper, &Ucs.Viewport}) {
    set->Origin = TPoint3D{0, 0, 0};
    set->XDirection = TPoint3D{1, 0, 0};
    set->YDirection = TPoint3D{0, 1, 0};
    set->Name.clear();
    set->Present = false;
  }
}

bool ReadDxfUcsHeaderVar(TDxfUcsRead& Ucs, std::string_view VarName, std::int32_t Code,
                         std::string_view Value) {
  TDxfUcsSet* set = nullptr;
  std::string_view suffix;
  if (StartsWith(VarName, "$PUCS")) {
    set = &Ucs.Paper;
    suffix = VarName.substr(5);
  } else if (StartsWith(VarName, "$UCS")) {
    set = &Ucs.Model;
    suffix = VarName.substr(4);
  } else {
    return false;
  }
  TPoint3D* point = nullptr;
  if (suffix == "ORG") point = &set->Origin;
  else if (suffix == "XDIR") point = &set->XDirection;
  else if (suffix == "YDIR") point = &set->YDirection;
  if (point) {
    double v = 0;
    if (velmo::TryStrToFloat(velmo::TrimView(Value), v)) {
      if (Code == 10) point->X = v;
      else if (Code == 20) point->Y = v;
      else if (Code == 30) point->Z = v;
    }
    set->Present = true;
  } else if (suffix == "NAME" && Code == 2) {
    set->Name = velmo::Trim(Value);
    set->Present = true;
  }
  return true;
}

void DxfUcsSetToFrame(const TDxfUcsSet& Set, TUcsFrame& Frame) {
  InitWorldUcsFrame(Frame);
  if (!Set.Present) return;
  // A failed build leaves the world frame.
  MakeUcsFrame(Set.Origin, Set.XDirection, Set.YDirection, Frame);
  Frame.Name.clear();
}

namespace velmo {
void WriteDxfPoint(TDXFWriter& W, std::int32_t Code, const TPoint3D& P) {
  W.WriteReal(Code, P.X);
  W.WriteReal(Code + 10, P.Y);
  W.WriteReal(Code + 20, P.Z);
}
}  // namespace velmo

void WriteDxfUcsFrame(TDXFWriter* Writer, const TUcsFrame& Frame, std::int32_t OriginCode, std::int32_t XAxisCode,
                      std::int32_t YAxisCode) {
  if (Writer == nullptr) return;
  velmo::WriteDxfPoint(*Writer, OriginCode, Frame.Origin);
  velmo::WriteDxfPoint(*Writer, XAxisCode, Frame.XAxis);
  velmo::WriteDxfPoint(*Writer, YAxisCode, Frame.YAxis);
}
