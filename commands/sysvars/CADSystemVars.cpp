#include "commands/sysvars/CADSystemVars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasAccess.h"
#include "commands/sysvars/SysVarBinding.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADDrawingVars.h"

TCADSystemVars* CurrentSystemVars = nullptr;

namespace velmo {

std::string FormatG4(double Value) { return Format("%.4g", {Value}); }

std::int32_t RoundSysVarInt(double V) {
  const std::int64_t r = RoundHalfEven(V);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void AddSysVarRows(TCADSystemVars& T, const std::vector<TSysVarRow>& Rows) {
  T.Items.reserve(T.Items.size() + Rows.size());
  for (const TSysVarRow& r : Rows) {
    const TSysVarBinding& b = r.Binding;
    if (!b.Waiting.empty()) {
      T.AddWaiting(r.Name, r.Description, r.Kind, r.MinValue, r.MaxValue, b.Waiting);
      T.Items.back().Saved = r.Saved;
      if (b.WaitingReadOnly) T.Items.back().ReadOnly = true;
      continue;
    }
    switch (r.Kind) {
      case svkString: {
        TSysVarTextGetter get;
        TSysVarTextSetter set;
        if (b.GetText) get = [&T, &b](std::string& V) { V = b.GetText(T); };
        if (b.SetText) set = [&T, &b](const std::string& V) { b.SetText(T, V); };
        T.AddString(r.Name, r.Description, std::move(get), std::move(set));
        if (b.ValidateText)
          T.Items.back().ValidateText = [&T, &b](const std::string& V, std::string& Msg) {
            return b.ValidateText(T, V, Msg);
          };
        break;
      }
      case svkPoint:
        T.AddPoint(r.Name, r.Description,
                   b.GetPoint ? TSysVarPointGetter([&T, &b](TPoint3D& P) { P = b.GetPoint(T); }) : nullptr);
        break;
      default: {
        TSysVarNumberSetter set;
        if (b.SetNumber && b.ClampToRange) {
          const std::int32_t lo = RoundSysVarInt(r.MinValue);
          const std::int32_t hi = RoundSysVarInt(r.MaxValue);
          set = [&T, &b, lo, hi](double V) { b.SetNumber(T, std::clamp(RoundSysVarInt(V), lo, hi)); };
        } else if (b.SetNumber) {
          set = [&T, &b](double V) { b.SetNumber(T, V); };
        }
        TSysVarNumberGetter get;
        if (b.GetNumber) get = [&T, &b]() -> double { return b.GetNumber(T); };
        T.AddNumeric(r.Name, r.Description, r.Kind, r.Saved, r.MinValue, r.MaxValue, std::move(get), std::move(set));
        T.Items.back().ValidateNumber = b.ValidateNumber;
        break;
      }
    }
    T.Items.back().Saved = r.Saved;
  }
}

}  // namespace velmo

namespace {

constexpr std::size_t kItemsGrowth = 16;

void Reserve(std::vector<TSysVarDef>& Items) {
  if (Items.size() == Items.capacity()) Items.reserve(Items.size() + kItemsGrowth);
}

}  // namespace

TCADSystemVars::TCADSystemVars() {
  velmo::AddSystemVarCatalogue(*this);
  velmo::AddApplicationSystemVarCatalogue(*this);
  velmo::SortSystemVarCatalogue(*this);
}

TCADSystemVars::~TCADSystemVars() {
  if (CurrentSystemVars == this) CurrentSystemVars = nullptr;
}

void TCADSystemVars::AddNumeric(const std::string& Name, const std::string& Description, TSysVarKind Kind,
                                std::int32_t Saved, double MinValue, double MaxValue, TSysVarNumberGetter GetNumber,
                                TSysVarNumberSetter SetNumber) {
  Reserve(Items);
  TSysVarDef d;
  d.Name = Name;
  d.Description = Description;
  d.Kind = Kind;
  d.Saved = Saved;
  d.MinValue = MinValue;
  d.MaxValue = MaxValue;
  d.ReadOnly = !SetNumber;
  d.GetNumber = std::move(GetNumber);
  d.SetNumber = std::move(SetNumber);
  Items.push_back(std::move(d));
}

void TCADSystemVars::AddString(const std::string& Name, const std::string& Description, TSysVarTextGetter GetText,
                               TSysVarTextSetter SetText) {
  Reserve(Items);
  TSysVarDef d;
  d.Name = Name;
  d.Description = Description;
  d.Kind = svkString;
  d.ReadOnly = !SetText;
  d.GetText = std::move(GetText);
  d.SetText = std::move(SetText);
  Items.push_back(std::move(d));
}

void TCADSystemVars::AddPoint(const std::string& Name, const std::string& Description, TSysVarPointGetter GetPoint) {
  Reserve(Items);
  TSysVarDef d;
  d.Name = Name;
  d.Description = Description;
  d.Kind = svkPoint;
  d.ReadOnly = true;
  d.GetPoint = std::move(GetPoint);
  Items.push_back(std::move(d));
}

void TCADSystemVars::AddWaiting(const std::string& Name, const std::string& Description, TSysVarKind Kind,
                                double MinValue, double MaxValue, const std::string& Field) {
  Reserve(Items);
  TSysVarDef d;
  d.Name = Name;
  d.Description = Description;
  d.Kind = Kind;
  if (Kind == svkInteger || Kind == svkReal) {
    d.MinValue = MinValue;
    d.MaxValue = MaxValue;
  }
  d.ReadOnly = Kind == svkPoint;
  d.Waiting = Field;
  Items.push_back(std::move(d));
}

TSysVarDef* TCADSystemVars::FindVar(std::string_view Name) {
  const std::string name = velmo::AsciiUpper(Name);
  for (TSysVarDef& d : Items)
    if (d.Name == name) return &d;
  return nullptr;
}

const TSysVarDef* TCADSystemVars::FindVar(std::string_view Name) const {
  return const_cast<TCADSystemVars*>(this)->FindVar(Name);
}

double TCADSystemVars::GetValue(std::string_view Name) const {
  const TSysVarDef* d = FindVar(Name);
  if (d == nullptr || !d->GetNumber) return 0.0;
  return d->GetNumber();
}

void TCADSystemVars::SetValue(std::string_view Name, double Value) {
  TSysVarDef* d = FindVar(Name);
  if (d != nullptr && d->SetNumber) d->SetNumber(Value);
}

bool TCADSystemVars::SetFromText(std::string_view Name, const std::string& Text, std::string& Msg) {
  Msg.clear();
  TSysVarDef* d = FindVar(Name);
  if (d == nullptr) {
    Msg = "Unknown variable name.";
    return false;
  }
  if (!d->Waiting.empty()) {
    Msg = d->Name + " is not available yet.";
    return false;
  }
  if (d->ReadOnly) {
    Msg = FormatReadOnly(d);
    return false;
  }
  std::string t = velmo::Trim(Text);
  if (d->Kind == svkString) {
    if (t == ".") {
      t.clear();
    } else if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
      t = t.substr(1, t.size() - 2);
    }
    if (d->ValidateText && !d->ValidateText(t, Msg)) return false;
    if (d->SetText) d->SetText(t);
  } else {
    const bool integer = d->Kind == svkInteger;
    const std::size_t comma = t.find(',');
    if (comma != std::string::npos) t[comma] = '.';
    double value = 0.0;
    if (!velmo::TryStrToFloat(t, value)) {
      Msg = integer ? "Requires an integer value." : "Requires numeric value.";
      return false;
    }
    if (integer) {
      const double nearest = std::nearbyint(value);
      if (std::fabs(value - nearest) > 1e-9) {
        Msg = "Requires an integer value.";
        return false;
      }
      value = nearest;
    }
    if (value < d->MinValue || value > d->MaxValue) {
      if (integer)
        Msg = velmo::Format("Requires an integer between %d and %d.",
                            {velmo::RoundHalfEven(d->MinValue), velmo::RoundHalfEven(d->MaxValue)});
      else
        Msg = "Requires a value between " + velmo::FormatG4(d->MinValue) + " and " + velmo::FormatG4(d->MaxValue) +
              ".";
      return false;
    }
    if (d->ValidateNumber && !d->ValidateNumber(Msg, value)) return false;
    if (d->SetNumber) d->SetNumber(value);
  }
  Repaint();
  return true;
}

std::string TCADSystemVars::FormatCoordinate(double Value) const {
  return Canvas != nullptr ? velmo::CanvasFormatLength(Canvas, Value) : velmo::FormatFloat("0.0000", Value);
}

std::string TCADSystemVars::FormatValue(const TSysVarDef* Entry) const {
  if (Entry == nullptr || !Entry->Waiting.empty()) return "?";
  switch (Entry->Kind) {
    case svkPoint: {
      if (!Entry->GetPoint) return "?";
      TPoint3D p;
      Entry->GetPoint(p);
      return FormatCoordinate(p.X) + "," + FormatCoordinate(p.Y) + "," + FormatCoordinate(p.Z);
    }
    case svkString: {
      std::string v;
      if (Entry->GetText) Entry->GetText(v);
      return "\"" + v + "\"";
    }
    default: {
      if (!Entry->GetNumber) return "?";
      const double v = Entry->GetNumber();
      if (Entry->Kind == svkReal) return velmo::FormatG4(v);
      return velmo::IntToStr(velmo::RoundHalfEven(v));
    }
  }
}

std::string TCADSystemVars::FormatReadOnly(const TSysVarDef* Entry) const {
  return (Entry != nullptr ? Entry->Name : std::string()) + " = " + FormatValue(Entry) + " (read only)";
}

TCADDrawingVars* TCADSystemVars::DrawingVars() const {
  return Canvas != nullptr ? Canvas->DrawingVars.get() : nullptr;
}

void TCADSystemVars::Repaint() const {
  if (Canvas != nullptr) Canvas->Invalidate();
}

std::vector<std::string> TCADSystemVars::WaitingEntries() const {
  std::vector<std::string> out;
  for (const TSysVarDef& d : Items)
    if (!d.Waiting.empty()) out.push_back(d.Name + ": " + d.Waiting);
  return out;
}

std::vector<std::string> TCADSystemVars::PartialEntries() { return velmo::SystemVarPartialEntries(); }
