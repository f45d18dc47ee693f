#include "entities/CADDimStyle.h"

#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;
using velmo::UpperAscii;
using velmo::AsciiUpper;

namespace {

struct TArrowHeadInfo {
  const char* BlockName;
  const char* Caption;
};

// Indexed by TDimArrowHead.
constexpr std::array<TArrowHeadInfo, 21> ArrowHeads{{
    {"", "Closed filled"},
    {"_Open", "Open"},
    {"_Dot", "Dot"},
    {"_ArchTick", "Architectural tick"},
    {"_None", "None"},
    {"_ClosedBlank", "Closed blank"},
    {"_Closed", "Closed"},
    {"_DotBlank", "Dot blank"},
    {"_Oblique", "Oblique"},
    {"_Open90", "Right angle"},
    {"_DotSmall", "Dot small"},
    {"_Small", "Dot small blank"},
    {"_Origin", "Origin indicator"},
    {"_Origin2", "Origin indicator 2"},
    {"_Open30", "Open 30"},
    {"_BoxBlank", "Box"},
    {"_BoxFilled", "Box filled"},
    {"_DatumBlank", "Datum triangle"},
    {"_DatumFilled", "Datum triangle filled"},
    {"_Integral", "Integral"},
    {"", "User Arrow"},
}};

void AddPoly(TDimArrowPrims& Shape, std::int32_t Kind, std::vector<TDimPt2> Points) {
  TDimArrowPrim P;
  P.Kind = Kind;
  P.Points = std::move(Points);
  Shape.push_back(std::move(P));
}

void AddCircle(TDimArrowPrims& Shape, std::int32_t Kind, double Radius) {
  TDimArrowPrim P;
  P.Kind = Kind;
  P.Radius = Radius;
  Shape.push_back(std::move(P));
}

// Assigns a table value to a member: strings come as const char*.
template <class M, class V>
void SetSetting(M& Member, const V& Value) {
  Member = static_cast<M>(Value);
}

}  // namespace

// ===========================================================================
// Arrowheads
// ===========================================================================

std::string ArrowHeadBlockName(std::int32_t Kind) {
  if (Kind < 1 || Kind > 19) return {};
  return ArrowHeads[static_cast<std::size_t>(Kind)].BlockName;
}

std::string ArrowHeadDisplayName(TDimArrowHead Kind) {
  if (Kind < ahClosedFilled || Kind > ahUser) return {};
  return ArrowHeads[static_cast<std::size_t>(Kind)].Caption;
}

bool ArrowHeadFromBlockName(std::string_view Name, TDimArrowHead& Kind) {
  std::string N = AsciiUpper(velmo::TrimView(Name));
  if (!N.empty() && N[0] != '_') N.insert(N.begin(), '_');
  if (N.empty() || N == "_CLOSEDFILLED") {
    Kind = ahClosedFilled;
    return true;
  }
  for (std::int32_t i = 1; i <= 19; ++i) {
    if (N == AsciiUpper(ArrowHeads[static_cast<std::size_t>(i)].BlockName)) {
      Kind = static_cast<TDimArrowHead>(i);
      return true;
    }
  }
  Kind = ahUser;
  return false;
}

void BuildArrowHeadShape(TDimArrowPrims& Shape, TDimArrowHead Kind) {
  using namespace velmo;
  Shape.clear();
  // 1/6 as the single-precision value the shapes were drawn with.
  const double s = static_cast<double>(1.0f / 6.0f);
  const double t = std::tan(15.0 * std::numbers::pi / 180.0);
  const double d = 1.0 / std::sqrt(3.0);
  const double w = 0.075 / std::sqrt(2.0);  // half the tick band of 0.15, per axis
  switch (Kind) {
    case ahClosedFilled:
    case ahUser:
      AddPoly(Shape, ArrowPrimFilledPolygon, {{0, 0}, {-1, s}, {-1, -s}});
      break;
    case ahOpen:
      AddPoly(Shape, ArrowPrimOpenPolyline, {{-1, s}, {0, 0}, {-1, -s}});
      break;
    case ahDot:
      AddCircle(Shape, ArrowPrimFilledDisc, 0.5);
      break;
    case ahArchTick:
      AddPoly(Shape, ArrowPrimFilledPolygon,
              {{-0.5 + w, -0.5 - w}, {0.5 + w, 0.5 - w}, {0.5 - w, 0.5 + w}, {-0.5 - w, -0.5 + w}});
      break;
    case ahNone:
      break;
    case ahClosedBlank:
      AddPoly(Shape, ArrowPrimClosedOutline, {{0, 0}, {-1, s}, {-1, -s}});
      break;
    case ahClosed:
      AddPoly(Shape, ArrowPrimClosedOutline, {{0, 0}, {-1, s}, {-1, -s}});
      AddPoly(Shape, ArrowPrimOpenPolyline, {{-1, 0}, {0, 0}});
      break;
    case ahDotBlank:
      AddCircle(Shape, ArrowPrimCircle, 0.5);
      break;
    case ahOblique:
      AddPoly(Shape, ArrowPrimOpenPolyline, {{-0.5, -0.5}, {0.5, 0.5}});
      break;
    case ahRightAngle:
      AddPoly(Shape, ArrowPrimOpenPolyline, {{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}});
      break;
    case ahDotSmall:
      AddCircle(Shape, ArrowPrimFilledDisc, 0.125);
      break;
    case ahSmall:
      AddCircle(Shape, ArrowPrimCircle, 0.25);
      break;
    case ahOrigin:
      AddCircle(Shape, ArrowPrimCircle, 0.5);
      break;
    case ahOrigin2:
      AddCircle(Shape, ArrowPrimCircle, 0.5);
      AddCircle(Shape, ArrowPrimCircle, 0.25);
      break;
    case ahOpen30:
      AddPoly(Shape, ArrowPrimOpenPolyline, {{-1, t}, {0, 0}, {-1, -t}});
      break;
    case ahBoxBlank:
      AddPoly(Shape, ArrowPrimClosedOutline, {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
      break;
    case ahBoxFilled:
      AddPoly(Shape, ArrowPrimFilledPolygon, {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
      break;
    case ahDatumBlank:
      AddPoly(Shape, ArrowPrimClosedOutline, {{0, d}, {0, -d}, {-1, 0}});
      break;
    case ahDatumFilled:
      AddPoly(Shape, ArrowPrimFilledPolygon, {{0, d}, {0, -d}, {-1, 0}});
      break;
    case ahIntegral: {
      std::vector<TDimPt2> Pts;
      for (int i = 0; i <= 16; ++i) {
        const double u = 0.125 * i - 1.0;
        Pts.push_back({0.22 * std::sin(std::numbers::pi * u), 0.5 * u});
      }
      AddPoly(Shape, ArrowPrimOpenPolyline, std::move(Pts));
      break;
    }
  }
}

// ===========================================================================
// TCADDimStyle
// ===========================================================================

TCADDimStyle::TCADDimStyle(std::string_view AName) : Name(AName) { SetDefaults(); }

void TCADDimStyle::SetDefaults() {
  ClearOpaque();
  velmo::ForEachDimStyleSetting([this](const velmo::TDimStyleSettingInfo&, auto Member, const auto& Standard,
                                       const auto&) { SetSetting(this->*Member, Standard); });
}

void TCADDimStyle::SetMetricDefaults() {
  velmo::ForEachDimStyleSetting(
      [this](const velmo::TDimStyleSettingInfo&, auto Member, const auto&, const auto& Metric) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(Metric)>, velmo::TMetricKeeps>)
          SetSetting(this->*Member, Metric);
      });
}

void TCADDimStyle::Assign(const TCADDimStyle* Source) {
  if (Source == nullptr || Source == this) return;
  Name = Source->Name;
  Description = Source->Description;
  velmo::ForEachDimStyleSetting([&](const velmo::TDimStyleSettingInfo&, auto Member, const auto&, const auto&) {
    this->*Member = Source->*Member;
  });
  OpaquePairs = Source->OpaquePairs;
}

std::unique_ptr<TCADDimStyle> TCADDimStyle::Clone() const {
  auto C = std::make_unique<TCADDimStyle>("");
  C->Assign(this);
  return C;
}

void TCADDimStyle::AddOpaqueInt(std::int32_t Code, std::int64_t Value) {
  TOpaquePair P;
  P.Code = Code;
  P.Kind = 0;
  P.IntValue = Value;
  OpaquePairs.push_back(std::move(P));
}

void TCADDimStyle::AddOpaqueReal(std::int32_t Code, double Value) {
  TOpaquePair P;
  P.Code = Code;
  P.Kind = 1;
  P.RealValue = Value;
  OpaquePairs.push_back(std::move(P));
}

void TCADDimStyle::AddOpaqueString(std::int32_t Code, std::string_view Value) {
  TOpaquePair P;
  P.Code = Code;
  P.Kind = 2;
  P.StrValue = std::string(Value);
  OpaquePairs.push_back(std::move(P));
}

std::string TCADDimStyle::GetArrow1BlockName() const {
  return ArrowHead1 == ahUser ? ArrowBlock1Name : ArrowHeadBlockName(ArrowHead1);
}

std::string TCADDimStyle::GetArrow2BlockName() const {
  return ArrowHead2 == ahUser ? ArrowBlock2Name : ArrowHeadBlockName(ArrowHead2);
}

std::string TCADDimStyle::GetLeaderArrowBlockName() const {
  return LeaderArrowHead == ahUser ? LeaderBlockName : ArrowHeadBlockName(LeaderArrowHead);
}

void TCADDimStyle::ArrowKindsFromBlockNames() {
  if (SAH) {
    ArrowHeadFromBlockName(ArrowBlock1Name, ArrowHead1);
    ArrowHeadFromBlockName(ArrowBlock2Name, ArrowHead2);
  } else {
    TDimArrowHead Kind = ahClosedFilled;
    ArrowHeadFromBlockName(ArrowBlockName, Kind);
    ArrowHead1 = Kind;
    ArrowHead2 = Kind;
    if (Kind == ahUser) {
      // The user block is then found through either end.
      ArrowBlock1Name = ArrowBlockName;
      ArrowBlock2Name = ArrowBlockName;
    }
  }
  ArrowHeadFromBlockName(LeaderBlockName, LeaderArrowHead);
}

bool TCADDimStyle::ArrowsDiffer() const { return !SameTextAscii(GetArrow1BlockName(), GetArrow2BlockName()); }

bool velmo::SameDimStyle(const TCADDimStyle& A, const TCADDimStyle& B) {
  bool Same = A.Name == B.Name && A.Description == B.Description && A.OpaquePairs == B.OpaquePairs;
  ForEachDimStyleSetting([&](const TDimStyleSettingInfo&, auto Member, const auto&, const auto&) {
    if (!(A.*Member == B.*Member)) Same = false;
  });
  return Same;
}

// ===========================================================================
// TCADDimStyleLibrary
// ===========================================================================

TCADDimStyle* TCADDimStyleLibrary::Add(std::unique_ptr<TCADDimStyle> Style) {
  TCADDimStyle* S = Style.release();
  if (S != nullptr) Items.Add(S);
  return S;
}

TCADDimStyle* TCADDimStyleLibrary::FindByName(std::string_view Name) const {
  for (TCADDimStyle* S : Items)
    if (SameTextAscii(S->Name, Name)) return S;
  return nullptr;
}

void TCADDimStyleLibrary::Remove(std::string_view Name) {
  if (SameTextAscii(Name, "Standard")) return;
  for (int i = Count() - 1; i >= 0; --i) {
    if (SameTextAscii(Items[i]->Name, Name)) {
      Items.Delete(i);
      return;
    }
  }
}

void TCADDimStyleLibrary::ResetToDefaults() {
  Clear();
  auto Standard = std::make_unique<TCADDimStyle>("Standard");
  Standard->Description = "Default dimension style";
  Add(std::move(Standard));

  auto Iso = std::make_unique<TCADDimStyle>("ISO-25");
  Iso->Description = "ISO 25 metric dimension style";
  Iso->SetMetricDefaults();
  Add(std::move(Iso));

  auto Anno = std::make_unique<TCADDimStyle>("Annotative");
  Anno->Description = "Annotative dimension style";
  Anno->SetMetricDefaults();
  Anno->Annotative = true;
  Add(std::move(Anno));
}
