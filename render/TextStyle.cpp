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

TCADTextStyle* TCADTextStyleLibrary::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index (" + std::to_string(Index) + ") out of bounds");
  return styles_[static_cast<std::size_t>(Index)].get();
}

TCADTextStyle* TCADTextStyleLibrary::Add(std::unique_ptr<TCADTextStyle> Style) {
  styles_.push_back(std::move(Style));
  return styles_.back().get();
}

TCADTextStyle* TCADTextStyleLibrary::FindStyle(std::string_view Name) const {
  for (const auto& s : styles_)
    if (velmo::SameTextAscii(s->Name, Name)) return s.get();
  return nullptr;
}

void TCADTextStyleLibrary::Remove(std::string_view Name) {
  if (velmo::SameTextAscii(Name, "Standard")) return;
  for (std::size_t i = styles_.size(); i-- > 0;)
    if (velmo::SameTextAscii(styles_[i]->Name, Name)) {
      styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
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
