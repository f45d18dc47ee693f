#include "render/TextStyle.h"

#include <string>

#include "core/ObjectList.h"
#include "core/TextUtils.h"

namespace velmo {

const TBuiltinTextStyle BuiltinTextStyles[5] = {
    {"Standard", "Default text style \u2014 Arial variable height", "Arial", false, false, false},
    {"Title", "Bold title text", "Arial", true, false, false},
    {"Subtitle", "Italic subtitle text", "Arial", false, true, false},
    {"Annotative", "Annotative text style", "Arial", false, false, true},
    {"Mono", "Monospaced text (dimensions, tables)", "Courier New", false, false, false},
};

}  // namespace velmo

namespace {

// The text without leading and trailing characters of code 32 and below.
std::string_view TrimControl(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= 32) S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= 32) S.remove_suffix(1);
  return S;
}

}  // namespace

// --- TCADTextStyle ----------------------------------------------------------------------

void TCADTextStyle::AddXDataInt(std::int32_t Code, std::int64_t Value) {
  TOpaquePair p;
  p.Code = Code;
  p.Kind = 0;
  p.IntValue = Value;
  XData.push_back(std::move(p));
}

void TCADTextStyle::AddXDataReal(std::int32_t Code, double Value) {
  TOpaquePair p;
  p.Code = Code;
  p.Kind = 1;
  p.RealValue = Value;
  XData.push_back(std::move(p));
}

void TCADTextStyle::AddXDataString(std::int32_t Code, std::string_view Value) {
  TOpaquePair p;
  p.Code = Code;
  p.Kind = 2;
  p.StrValue = std::string(Value);
  XData.push_back(std::move(p));
}

void TCADTextStyle::ReadAnnotativeXData() {
  bool inApp = false;
  int count = 0;
  for (const TOpaquePair& p : XData) {
    if (p.Code == 1001) {
      inApp = velmo::SameTextAscii(TrimControl(p.StrValue), "AcadAnnotative");
      count = 0;
    } else if (p.Code == 1070 && inApp) {
      if (++count == 2) Annotative = p.IntValue != 0;
    }
  }
}

// --- TCADTextStyleLibrary -----------------------------------------------------------------

TCADTextStyle* TCADTextStyleLibrary::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index (" + std::to_string(Index) + ") out of bounds");
  return styles_[static_cast<std::size_t>(Index)].get();
}

TCADTextStyle* TCADTextStyleLibrary::Add(std::unique_ptr<TCADTextStyle> Style) {
  styles_.push_back(std::move(Style));
  return styles_.back().get();
}

std::int32_t TCADTextStyleLibrary::IndexOf(std::string_view Name) const {
  std::int32_t folded = -1;
  for (std::size_t i = 0; i < styles_.size(); ++i) {
    const std::string& n = styles_[i]->Name;
    if (n == Name) return static_cast<std::int32_t>(i);
    if (folded < 0 && velmo::SameTextAscii(n, Name)) folded = static_cast<std::int32_t>(i);
  }
  return folded;
}

TCADTextStyle* TCADTextStyleLibrary::FindStyle(std::string_view Name) const {
  const std::int32_t i = IndexOf(Name);
  return i < 0 ? nullptr : styles_[static_cast<std::size_t>(i)].get();
}

void TCADTextStyleLibrary::Remove(std::string_view Name) {
  if (velmo::SameTextAscii(Name, "Standard")) return;
  std::ptrdiff_t folded = -1;
  for (std::size_t i = styles_.size(); i-- > 0;) {
    const std::string& n = styles_[i]->Name;
    if (n == Name) {
      styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    if (folded < 0 && velmo::SameTextAscii(n, Name)) folded = static_cast<std::ptrdiff_t>(i);
  }
  if (folded >= 0) styles_.erase(styles_.begin() + folded);
}

void TCADTextStyleLibrary::CreateDefaults() {
  Clear();
  for (const velmo::TBuiltinTextStyle& b : velmo::BuiltinTextStyles) {
    auto s = std::make_unique<TCADTextStyle>();
    s->Name = b.Name;
    s->Description = b.Description;
    s->FontName = b.FontName;
    s->Bold = b.Bold;
    s->Italic = b.Italic;
    s->Annotative = b.Annotative;
    Add(std::move(s));
  }
}
