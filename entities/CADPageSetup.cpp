#include "entities/CADPageSetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;
using velmo::UpperAscii;

namespace {

struct TPaper {
  const char* Name;
  double Width;
  double Height;
};

constexpr std::array<TPaper, 5> Papers{{
    {"A0", 841.0, 1189.0},
    {"A1", 594.0, 841.0},
    {"A2", 420.0, 594.0},
    {"A3", 297.0, 420.0},
    {"A4", 210.0, 297.0},
}};

// Paper units per drawing unit of the standard scale types 1..32.
constexpr std::array<double, 33> StdScales{
    0.0,                                                                     // 0: scaled to fit
    1.0 / 1536, 1.0 / 768, 1.0 / 384, 1.0 / 192, 1.0 / 128, 1.0 / 96, 1.0 / 64,  // 1-7
    1.0 / 48,   1.0 / 32,  1.0 / 24,  1.0 / 16,  1.0 / 12,  1.0 / 4,  1.0 / 2,   // 8-14
    1.0,        1.0,       1.0 / 2,   1.0 / 4,   1.0 / 8,   1.0 / 10, 1.0 / 16,  // 15-21
    1.0 / 20,   1.0 / 30,  1.0 / 40,  1.0 / 50,  1.0 / 100,                      // 22-26
    2.0,        4.0,       8.0,       10.0,      100.0,     1000.0};             // 27-32

// ASCII case-insensitive order.
bool LessTextAscii(std::string_view A, std::string_view B) {
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < N; ++i) {
    const char a = UpperAscii(A[i]), b = UpperAscii(B[i]);
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }
  return A.size() < B.size();
}

// The file name without its extension (the part from the last "." after the
// last path delimiter).
std::string_view WithoutExtension(std::string_view Name) {
  const std::size_t Dot = Name.find_last_of('.');
  const std::size_t Slash = Name.find_last_of("/\\");
  if (Dot == std::string_view::npos || (Slash != std::string_view::npos && Dot < Slash)) return Name;
  return Name.substr(0, Dot);
}

bool HasExtension(std::string_view Name) { return WithoutExtension(Name).size() != Name.size(); }

void SetFlag(std::int32_t& Flags, std::int32_t Bit, bool On) {
  if (On)
    Flags |= Bit;
  else
    Flags &= ~Bit;
}

}  // namespace

// ===========================================================================
// Tables
// ===========================================================================

bool velmo::StandardPaperSize(int Index, double& Width, double& Height) {
  if (Index < 0 || Index >= static_cast<int>(Papers.size())) {
    Width = 0.0;
    Height = 0.0;
    return false;
  }
  Width = Papers[static_cast<std::size_t>(Index)].Width;
  Height = Papers[static_cast<std::size_t>(Index)].Height;
  return true;
}

std::string velmo::StandardPaperName(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Papers.size())) return {};
  return Papers[static_cast<std::size_t>(Index)].Name;
}

double velmo::StdScaleFactor(std::int32_t Type) {
  if (Type < 1 || Type > 32) return 0.0;
  return StdScales[static_cast<std::size_t>(Type)];
}

// ===========================================================================
// TPageSetup
// ===========================================================================

TPageSetup::TPageSetup() {
  velmo::ForEachPageSetupField([this](const char*, auto Member, const auto& Default) {
    using M = std::decay_t<decltype(this->*Member)>;
    this->*Member = static_cast<M>(Default);
  });
}

void TPageSetup::NormalizeScale() {
  if (PlotArea == paLayout && Scale <= 0.0) Scale = 1.0;
}

// ===========================================================================
// Plain routines
// ===========================================================================

bool SameScaleValue(double A, double B) {
  return std::fabs(A - B) <= 1e-6 * std::max({1.0, std::fabs(A), std::fabs(B)});
}

TAcadPlotSettings DefaultPlotSettings(bool IsModel) {
  TAcadPlotSettings S;
  S.Device = "none_device";
  S.Numerator = 1.0;
  S.Denominator = 1.0;
  S.StdFactor = 1.0;
  S.ShadeRes = 2;
  S.ShadeDpi = 300;
  const std::int32_t LayoutFlags = velmo::PlotFlagStandardScale | velmo::PlotFlagPlotStyles |
                                   velmo::PlotFlagLineweights | velmo::PlotFlagViewportsFirst;
  S.Flags = IsModel ? LayoutFlags | velmo::PlotFlagModel : LayoutFlags;
  S.Units = IsModel ? 0 : 1;
  S.PlotType = IsModel ? 0 : 5;
  S.StdScale = IsModel ? 0 : 16;
  return S;
}

std::string PaperSizeName(double Width, double Height) {
  for (const TPaper& P : Papers) {
    if (std::fabs(P.Width - Width) < 0.5 && std::fabs(P.Height - Height) < 0.5)
      return std::string("ISO_") + P.Name + "_(" + velmo::FormatFixed(P.Width, 2) + "_x_" +
             velmo::FormatFixed(P.Height, 2) + "_MM)";
  }
  return {};
}

std::string NormalizeStyleSheetName(std::string_view Name) {
  const std::string_view N = velmo::TrimView(Name);
  if (N.empty() || SameTextAscii(N, "vlplot") || SameTextAscii(N, "vlplot.ctb")) return {};
  if (!HasExtension(N)) return std::string(N) + ".ctb";
  return std::string(N);
}

TPlotArea PlotTypeToPlotArea(std::int32_t PlotType) {
  switch (PlotType) {
    case 1: return paExtents;
    case 2: return paLimits;
    case 3: return paView;
    case 4: return paWindow;
    case 5: return paLayout;
    default: return paDisplay;
  }
}

std::int32_t PlotAreaToPlotType(TPlotArea Area, bool IsModel) {
  switch (Area) {
    case paLayout: return IsModel ? 0 : 5;
    case paExtents: return 1;
    case paWindow: return 4;
    case paDisplay: return 0;
    case paView: return 3;
    case paLimits: return 2;
  }
  return 0;
}

void OrientedPaperSize(const TAcadPlotSettings& Settings, double& Width, double& Height) {
  if ((Settings.Rotation & 1) != 0) {
    Width = Settings.MediaH;
    Height = Settings.MediaW;
  } else {
    Width = Settings.MediaW;
    Height = Settings.MediaH;
  }
}

velmo::TPlotMargins MarginsFromPlotSettings(const TAcadPlotSettings& S) {
  switch (S.Rotation & 3) {
    case 1: return {S.MarginB, S.MarginT, S.MarginL, S.MarginR};
    case 2: return {S.MarginR, S.MarginL, S.MarginB, S.MarginT};
    case 3: return {S.MarginT, S.MarginB, S.MarginR, S.MarginL};
    default: return {S.MarginL, S.MarginR, S.MarginT, S.MarginB};
  }
}

void SetPlotSettingsMargins(TAcadPlotSettings& S, const velmo::TPlotMargins& M) {
  switch (S.Rotation & 3) {
    case 1:
      S.MarginB = M.Left;
      S.MarginT = M.Right;
      S.MarginL = M.Top;
      S.MarginR = M.Bottom;
      break;
    case 2:
      S.MarginR = M.Left;
      S.MarginL = M.Right;
      S.MarginB = M.Top;
      S.MarginT = M.Bottom;
      break;
    case 3:
      S.MarginT = M.Left;
      S.MarginB = M.Right;
      S.MarginR = M.Top;
      S.MarginL = M.Bottom;
      break;
    default:
      S.MarginL = M.Left;
      S.MarginR = M.Right;
      S.MarginT = M.Top;
      S.MarginB = M.Bottom;
      break;
  }
}

void PageSetupPaperSize(const TPageSetup& P, double& Width, double& Height) {
  double A = 0.0, B = 0.0;
  if (P.PaperSize == velmo::PaperCustom) {
    A = P.CustomW;
    B = P.CustomH;
  } else {
    velmo::StandardPaperSize(P.PaperSize, A, B);
  }
  if ((P.Orientation == 1) != (B <= A)) {
    Width = B;
    Height = A;
  } else {
    Width = A;
    Height = B;
  }
}

void PageSetupFromPlotSettings(const TAcadPlotSettings& S, TPageSetup& P) {
  P.AcadSettings = S;
  P.AcadSettings.Valid = true;
  P.Name = S.PageSetupName;

  if (S.MediaW > 0.0 && S.MediaH > 0.0) {
    double W = 0.0, H = 0.0;
    OrientedPaperSize(S, W, H);
    P.Orientation = W > H ? 1 : 0;
    const double Short = std::min(W, H), Long = std::max(W, H);
    P.PaperSize = velmo::PaperCustom;
    for (int i = 0; i < static_cast<int>(Papers.size()); ++i) {
      const TPaper& Paper = Papers[static_cast<std::size_t>(i)];
      if (std::fabs(Paper.Width - Short) < 0.5 && std::fabs(Paper.Height - Long) < 0.5) {
        P.PaperSize = i;
        break;
      }
    }
    P.CustomW = S.MediaW;
    P.CustomH = S.MediaH;
  }

  P.PaperInches = S.Units == 0;
  P.UpsideDown = (S.Rotation & 2) != 0;
  P.PlotArea = PlotTypeToPlotArea(S.PlotType);
  P.WindowMinX = S.WindowMinX;
  P.WindowMinY = S.WindowMinY;
  P.WindowMaxX = S.WindowMaxX;
  P.WindowMaxY = S.WindowMaxY;
  P.ViewName = S.PlotViewName;

  double F = 1.0;
  if ((S.Flags & velmo::PlotFlagStandardScale) != 0) {
    if (S.StdScale <= 0)
      F = 0.0;
    else if (S.StdFactor > 0.0)
      F = S.StdFactor;
    else if (S.StdScale > 32)
      F = 1.0;
    else
      F = velmo::StdScaleFactor(S.StdScale);
  } else if (S.Numerator > 0.0 && S.Denominator > 0.0) {
    F = S.Numerator / S.Denominator;
  }
  P.Scale = P.PaperInches ? F * 25.4 : F;

  P.OffsetX = S.OriginX;
  P.OffsetY = S.OriginY;
  P.Center = (S.Flags & velmo::PlotFlagCentered) != 0;
  P.PlotLineweights = (S.Flags & velmo::PlotFlagLineweights) != 0;
  if (!S.StyleSheet.empty()) P.PlotStyle = S.StyleSheet;
}

void FillPlotSettings(TAcadPlotSettings& S, const TPageSetup& P, bool IsModel, const velmo::TPlotMargins& Margins,
                      bool UseMargins, double Width, double Height) {
  using namespace velmo;
  // 1. The starting record.
  S = P.AcadSettings.Valid ? P.AcadSettings : DefaultPlotSettings(IsModel);
  S.Valid = true;
  S.PageSetupName = P.Name;

  // 2. Paper: kept when the record already lies as the sheet.
  if (Width > 0.0 && Height > 0.0) {
    double OW = 0.0, OH = 0.0;
    OrientedPaperSize(S, OW, OH);
    const bool Same = S.MediaW > 0.0 && std::fabs(OW - Width) <= 0.01 && std::fabs(OH - Height) <= 0.01;
    if (!Same) {
      const bool Upside = (S.Rotation & 3) >= 2;
      if (Width > Height) {
        S.MediaW = Height;
        S.MediaH = Width;
        S.Rotation = Upside ? 3 : 1;
      } else {
        S.MediaW = Width;
        S.MediaH = Height;
        S.Rotation = Upside ? 2 : 0;
      }
      S.Media = PaperSizeName(S.MediaW, S.MediaH);
    }
  }

  // 3. Upside down.
  if (((S.Rotation & 3) >= 2) != P.UpsideDown) S.Rotation = (S.Rotation & 3) ^ 2;

  // 4. Margins.
  if (UseMargins) SetPlotSettingsMargins(S, Margins);

  // 5. Paper units (pixels are kept).
  if (P.PaperInches)
    S.Units = 0;
  else if (S.Units != 2)
    S.Units = 1;

  // 6. Area, view, window and offset.
  S.PlotType = PlotAreaToPlotType(P.PlotArea, IsModel);
  S.PlotViewName = P.ViewName;
  S.WindowMinX = P.WindowMinX;
  S.WindowMinY = P.WindowMinY;
  S.WindowMaxX = P.WindowMaxX;
  S.WindowMaxY = P.WindowMaxY;
  S.OriginX = P.OffsetX;
  S.OriginY = P.OffsetY;

  // 7. Flags.
  if (P.PlotArea != paLayout) SetFlag(S.Flags, PlotFlagCentered, P.Center);
  SetFlag(S.Flags, PlotFlagLineweights, P.PlotLineweights);
  SetFlag(S.Flags, PlotFlagModel, IsModel);

  // 8. Style sheet: a stored name of the same table (".stb" for ".ctb")
  // survives.
  const std::string N = NormalizeStyleSheetName(P.PlotStyle);
  if (N.empty() || !SameTextAscii(WithoutExtension(S.StyleSheet), WithoutExtension(N))) S.StyleSheet = N;
  if (!S.StyleSheet.empty()) S.Flags |= PlotFlagPlotStyles;

  // 9. and 10. Scale.
  if (P.Scale > 0.0) {
    const double Sc = S.Units == 0 ? P.Scale / 25.4 : P.Scale;
    const bool StdBit = (S.Flags & PlotFlagStandardScale) != 0;
    const bool Keep =
        P.AcadSettings.Valid &&
        ((StdBit && S.StdScale >= 1 && S.StdScale <= 32 && SameScaleValue(StdScaleFactor(S.StdScale), Sc)) ||
         (!StdBit && S.Numerator > 0.0 && S.Denominator > 0.0 && SameScaleValue(S.Numerator / S.Denominator, Sc)));
    if (!Keep) {
      if (Sc < 1.0) {
        S.Numerator = 1.0;
        S.Denominator = 1.0 / Sc;
      } else {
        S.Numerator = Sc;
        S.Denominator = 1.0;
      }
      S.StdFactor = Sc;
      std::int32_t Type = 0;
      for (std::int32_t t = 16; t <= 32 && Type == 0; ++t)
        if (SameScaleValue(StdScaleFactor(t), Sc)) Type = t;
      if (Type == 0 && S.Units == 0)
        for (std::int32_t t = 1; t <= 15 && Type == 0; ++t)
          if (SameScaleValue(StdScaleFactor(t), Sc)) Type = t;
      SetFlag(S.Flags, PlotFlagStandardScale, Type != 0);
      S.StdScale = Type;
    }
  } else {
    S.Flags |= PlotFlagStandardScale;
    S.StdScale = 0;
    if (S.StdFactor <= 0.0) S.StdFactor = 1.0;
  }
}

void PlotSettingsFromPageSetup(TAcadPlotSettings& S, const TPageSetup& P, bool IsModel) {
  if (!IsModel || P.AcadSettings.Valid || P.PlotArea != paLayout) {
    double W = 0.0, H = 0.0;
    PageSetupPaperSize(P, W, H);
    FillPlotSettings(S, P, IsModel, velmo::TPlotMargins{}, false, W, H);
    return;
  }
  S = DefaultPlotSettings(true);
  S.Valid = true;
  S.PageSetupName = P.Name;
}

void DefaultLayoutPlotSettings(TAcadPlotSettings& S, const velmo::TPlotMargins& Margins, double Width,
                               double Height) {
  const TPageSetup Fresh;
  FillPlotSettings(S, Fresh, false, Margins, true, Width, Height);
}

TPageSetup* ImportPageSetup(TFPGObjectList<TPageSetup>& List, const TAcadPlotSettings& Settings) {
  TPageSetup* Target = nullptr;
  for (TPageSetup* P : List) {
    if (SameTextAscii(P->Name, Settings.PageSetupName)) {
      Target = P;
      break;
    }
  }
  if (Target == nullptr) {
    Target = new TPageSetup();
    List.Add(Target);
  }
  PageSetupFromPlotSettings(Settings, *Target);
  return Target;
}

void velmo::CollectPlotSettingsOfLists(TAcadPlotSettingsArray& Result,
                                       const TFPGObjectList<TPageSetup>* ModelPageSetups,
                                       const std::vector<const TFPGObjectList<TPageSetup>*>& LayoutPageSetups) {
  Result.clear();
  auto Take = [&](const TFPGObjectList<TPageSetup>* List, bool IsModel) {
    if (List == nullptr) return;
    for (const TPageSetup* P : *List) {
      if (TrimView(P->Name).empty()) continue;
      const bool Taken = std::any_of(Result.begin(), Result.end(), [&](const TAcadPlotSettings& R) {
        return SameTextAscii(R.PageSetupName, P->Name);
      });
      if (Taken) continue;
      TAcadPlotSettings S;
      PlotSettingsFromPageSetup(S, *P, IsModel);
      Result.push_back(std::move(S));
    }
  };
  Take(ModelPageSetups, true);
  for (const TFPGObjectList<TPageSetup>* L : LayoutPageSetups) Take(L, false);
  // Stable: names equal but for case keep the order they were met in.
  std::stable_sort(Result.begin(), Result.end(), [](const TAcadPlotSettings& A, const TAcadPlotSettings& B) {
    return LessTextAscii(A.PageSetupName, B.PageSetupName);
  });
}

void velmo::ImportNamedPlotSettingsToLists(const std::vector<TFPGObjectList<TPageSetup>*>& LayoutPageSetups,
                                           TFPGObjectList<TPageSetup>* ModelPageSetups,
                                           const TAcadPlotSettings& Settings) {
  if (Settings.PageSetupName.empty() || !Settings.Valid) return;
  if ((Settings.Flags & PlotFlagModel) != 0) {
    if (ModelPageSetups != nullptr) ImportPageSetup(*ModelPageSetups, Settings);
    return;
  }
  for (TFPGObjectList<TPageSetup>* L : LayoutPageSetups)
    if (L != nullptr) ImportPageSetup(*L, Settings);
}
