#include "render/HatchPatterns.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/RangeError.h"
#include "core/Stream.h"
#include "core/TextUtils.h"

using velmo::LowerAscii;
using velmo::SameTextAscii;
using velmo::TrimView;
using velmo::UpperAscii;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Appends U+FFFD, the replacement for a byte a code page does not define.
void AppendReplacement(std::string& Out) { Out += "\xEF\xBF\xBD"; }

// Converts Raw from the code page to UTF-8; false when iconv does not know
// the code page.
bool ConvertToUtf8(std::string_view Raw, const std::string& CodePage, std::string& Out) {
  std::string name = CodePage;
  // The locale spells Windows code pages "windows1252"; iconv knows "cp1252".
  if (name.rfind("windows", 0) == 0) name = "cp" + name.substr(7);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  Out.clear();
  Out.reserve(Raw.size() * 2);
  char buffer[4096];
  char* in = const_cast<char*>(Raw.data());
  std::size_t inLeft = Raw.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    Out.append(buffer, static_cast<std::size_t>(out - buffer));
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An undefined or truncated byte: replace it and go on after it.
      AppendReplacement(Out);
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return true;
}

}  // namespace

// ===========================================================================
// THatchPatternDef, THatchPatternList
// ===========================================================================

std::unique_ptr<THatchPatternDef> THatchPatternDef::Create() { return std::make_unique<THatchPatternDef>(); }

std::unique_ptr<THatchPatternDef> THatchPatternDef::CreateTransformed(const THatchPatternDef* Source, double Scale,
                                                                      double AngleDeg) {
  if (Source == nullptr) return nullptr;
  auto def = Create();
  def->Name = Source->Name;
  def->Description = Source->Description;
  const double k = Scale;
  const double c = std::cos(AngleDeg * kPi / 180.0);
  const double s = std::sin(AngleDeg * kPi / 180.0);
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(Source->LineCount, 0)), Source->Lines.size());
  def->Lines.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    THatchPatternLine line = Source->Lines[i];
    const double x = line.OriginX, y = line.OriginY;
    line.Angle += AngleDeg;
    line.OriginX = (x * c - y * s) * k;
    line.OriginY = (x * s + y * c) * k;
    line.DeltaX *= k;
    line.DeltaY *= k;
    for (double& d : line.Dashes) d *= k;
    def->Lines.push_back(std::move(line));
  }
  def->LineCount = static_cast<std::int32_t>(n);
  return def;
}

std::unique_ptr<THatchPatternDef> THatchPatternDef::Clone(const THatchPatternDef* Source) {
  return CreateTransformed(Source, 1.0, 0.0);
}

void THatchPatternDef::AddLine(const THatchPatternLine& Line) {
  // Keep Lines and LineCount in step even if a caller changed one of them.
  const auto count = static_cast<std::size_t>(std::max(LineCount, 0));
  if (count < Lines.size()) Lines.resize(count);
  Lines.push_back(Line);
  LineCount = static_cast<std::int32_t>(Lines.size());
}

void THatchPatternList::Add(std::unique_ptr<THatchPatternDef> Def) { Items.push_back(std::move(Def)); }

THatchPatternDef* THatchPatternList::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw ERangeError(velmo::Format("THatchPatternList index %d out of range (0..%d)", {Index, Count() - 1}));
  return Items[static_cast<std::size_t>(Index)].get();
}

THatchPatternDef* THatchPatternList::FindByName(std::string_view Name) const {
  for (const auto& def : Items)
    if (def && SameTextAscii(def->Name, Name)) return def.get();
  return nullptr;
}

// ===========================================================================
// Pattern-file text
// ===========================================================================

std::string TrimControlChars(std::string_view S) { return std::string(TrimView(S)); }

std::vector<std::string> SplitPatternFields(std::string_view S) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = S.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(TrimControlChars(S.substr(start)));
      break;
    }
    fields.push_back(TrimControlChars(S.substr(start, comma - start)));
    start = comma + 1;
  }
  return fields;
}

void ParsePatternHeader(std::string_view Line, std::string& Name, std::string& Description) {
  std::string_view rest = Line.empty() ? Line : Line.substr(1);  // after the "*"
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) {
    Name = TrimControlChars(rest);
    Description.clear();
  } else {
    Name = TrimControlChars(rest.substr(0, comma));
    Description = TrimControlChars(rest.substr(comma + 1));
  }
}

bool ParsePatternLine(std::string_view Line, THatchPatternLine& Family) {
  Family = THatchPatternLine{};
  // The fields as SplitPatternFields gives them, but never more than a family
  // can hold: past that, the rest of the line may only be empty fields.
  const std::size_t maxFields = 5 + static_cast<std::size_t>(velmo::MaxPatternDashes);
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    if (fields.size() == maxFields) {
      for (char ch : Line.substr(start - 1))
        if (ch != ',' && static_cast<unsigned char>(ch) > 32) return false;
      break;
    }
    const std::size_t comma = Line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(TrimView(Line.substr(start)));
      break;
    }
    fields.push_back(TrimView(Line.substr(start, comma - start)));
    start = comma + 1;
  }
  std::size_t count = fields.size();
  while (count > 0 && fields[count - 1].empty()) --count;
  if (count < 5) return false;
  double* const heads[5] = {&Family.Angle, &Family.OriginX, &Family.OriginY, &Family.DeltaX, &Family.DeltaY};
  for (std::size_t i = 0; i < 5; ++i)
    if (!velmo::TryStrToFloat(fields[i], *heads[i])) return false;
  Family.Dashes.resize(count - 5);
  for (std::size_t i = 5; i < count; ++i)
    if (!velmo::TryStrToFloat(fields[i], Family.Dashes[i - 5])) return false;
  return true;
}

std::string DefaultLegacyCodePage() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return velmo::LegacyCodePageFromLocale(value);
  }
  return velmo::LegacyCodePageFromLocale("");
}

std::string DecodeSupportFileText(std::string_view Raw, std::string_view CodePage) {
  if (Raw.size() >= 3 && Raw.substr(0, 3) == "\xEF\xBB\xBF") return std::string(Raw.substr(3));
  if (Raw.empty() || velmo::IsValidUtf8(Raw)) return std::string(Raw);
  const std::string codePage = CodePage.empty() ? DefaultLegacyCodePage() : std::string(CodePage);
  std::string out;
  if (ConvertToUtf8(Raw, codePage, out)) return out;
  if (ConvertToUtf8(Raw, "cp1253", out)) return out;
  // No converter at all: keep the ASCII bytes, replace the others.
  out.clear();
  for (char ch : Raw) {
    if (static_cast<unsigned char>(ch) < 0x80)
      out += ch;
    else
      AppendReplacement(out);
  }
  return out;
}

std::unique_ptr<THatchPatternList> ParsePatternText(std::string_view Text) {
  auto list = std::make_unique<THatchPatternList>();
  THatchPatternDef* current = nullptr;
  std::size_t pos = 0;
  while (pos <= Text.size()) {
    // One line, ended by CR, LF or CR LF.
    std::size_t end = Text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = Text.size();
    const std::string_view line = TrimView(Text.substr(pos, end - pos));
    if (end < Text.size() && Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n')
      pos = end + 2;
    else
      pos = end + 1;

    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      std::string name, description;
      ParsePatternHeader(line, name, description);
      current = nullptr;
      if (name.empty() || list->Count() >= velmo::MaxPatternDefinitions) continue;
      auto def = THatchPatternDef::Create();
      def->Name = std::move(name);
      def->Description = std::move(description);
      current = def.get();
      list->Add(std::move(def));
      continue;
    }
    if (current == nullptr || current->LineCount >= velmo::MaxPatternFamilies) continue;
    std::string_view body = line;
    const std::size_t semicolon = body.find(';');
    if (semicolon != std::string_view::npos) body = TrimView(body.substr(0, semicolon));
    THatchPatternLine family;
    if (ParsePatternLine(body, family)) current->AddLine(family);
  }
  return list;
}

std::unique_ptr<THatchPatternList> LoadPatternFile(const std::string& Path) {
  std::error_code ec;
  if (Path.empty() || !std::filesystem::is_regular_file(Path, ec)) return std::make_unique<THatchPatternList>();
  const auto size = std::filesystem::file_size(Path, ec);
  if (!ec && size > static_cast<std::uintmax_t>(velmo::MaxPatternFileBytes)) {
    DebugLog("Resources", "Pattern file too large, not read: " + Path);
    return std::make_unique<THatchPatternList>();
  }
  std::string raw;
  {
    TFileStream stream(Path, TFileStream::fmOpenRead);
    char buffer[65536];
    while (true) {
      const std::int64_t got = stream.Read(buffer, sizeof buffer);
      if (got <= 0) break;
      raw.append(buffer, static_cast<std::size_t>(got));
      if (static_cast<std::int64_t>(raw.size()) > velmo::MaxPatternFileBytes) {
        DebugLog("Resources", "Pattern file too large, not read: " + Path);
        return std::make_unique<THatchPatternList>();
      }
    }
  }
  return ParsePatternText(DecodeSupportFileText(raw, ""));
}

// ===========================================================================
// THatchPatternRegistry
// ===========================================================================

namespace {

THatchPatternLine MakeFamily(double Angle, double DeltaY, std::vector<double> Dashes = {}) {
  THatchPatternLine line;
  line.Angle = Angle;
  line.DeltaY = DeltaY;
  line.Dashes = std::move(Dashes);
  return line;
}

std::unique_ptr<THatchPatternDef> Pattern(std::string Name, std::string Description,
                                          std::initializer_list<THatchPatternLine> Families) {
  auto def = THatchPatternDef::Create();
  def->Name = std::move(Name);
  def->Description = std::move(Description);
  for (const THatchPatternLine& f : Families) def->AddLine(f);
  return def;
}

// The built-in line patterns at a base spacing: 0.125 in inch drawings,
// 3.175 (the same in millimetres) in metric ones.
void AddBuiltinLinePatterns(THatchPatternList& List, double Spacing) {
  THatchPatternRegistry::AddBuiltinPattern(
      List, Pattern("ANSI31", "ANSI Iron, Brick, Stone masonry", {MakeFamily(45.0, Spacing)}));
  THatchPatternRegistry::AddBuiltinPattern(
      List, Pattern("ANSI37", "ANSI Fire brick, Refractory material",
                    {MakeFamily(45.0, Spacing), MakeFamily(135.0, Spacing)}));
  THatchPatternRegistry::AddBuiltinPattern(List,
                                           Pattern("DOTS", "Dot grid", {MakeFamily(0.0, Spacing, {0.0, -Spacing})}));
}

}  // namespace

THatchPatternRegistry::THatchPatternRegistry()
    : MainList(std::make_unique<THatchPatternList>()),
      ImperialList(std::make_unique<THatchPatternList>()),
      MetricList(std::make_unique<THatchPatternList>()) {}

void THatchPatternRegistry::AddBuiltins() {
  AddBuiltinPattern(*MainList, Pattern("SOLID", "Solid fill", {}));
  AddBuiltinLinePatterns(*ImperialList, 0.125);
  AddBuiltinLinePatterns(*MetricList, 3.175);
}

void THatchPatternRegistry::AddBuiltinPattern(THatchPatternList& List, std::unique_ptr<THatchPatternDef> Def) {
  if (!Def || List.FindByName(Def->Name) != nullptr) return;
  List.Add(std::move(Def));
}

void THatchPatternRegistry::Clear() {
  Files.clear();
  MainList = std::make_unique<THatchPatternList>();
  ImperialList = std::make_unique<THatchPatternList>();
  MetricList = std::make_unique<THatchPatternList>();
}

void THatchPatternRegistry::LoadFiles(std::span<const std::string> Paths) {
  for (const std::string& path : Paths) {
    if (IndexOfFile(path) >= 0) continue;
    auto list = LoadPatternFile(path);
    Files.push_back(THatchPatternFile{path, std::move(list)});
  }
}

int THatchPatternRegistry::IndexOfFile(std::string_view Name) const {
  return velmo::IndexOfLoadedFile(Files, Name);
}

std::string THatchPatternRegistry::PatternFileForMeasurement(int M) { return M != 0 ? "acadiso.pat" : "acad.pat"; }

const THatchPatternList& THatchPatternRegistry::ListForMeasurement(int M) const {
  const int i = IndexOfFile(PatternFileForMeasurement(M));
  if (i >= 0 && Files[static_cast<std::size_t>(i)].List) return *Files[static_cast<std::size_t>(i)].List;
  return M != 0 ? *MetricList : *ImperialList;
}

const THatchPatternDef* THatchPatternRegistry::FindInFile(std::string_view FileName, std::string_view Name) const {
  const int i = IndexOfFile(FileName);
  if (i < 0 || !Files[static_cast<std::size_t>(i)].List) return nullptr;
  return Files[static_cast<std::size_t>(i)].List->FindByName(Name);
}

const THatchPatternDef* THatchPatternRegistry::FindForMeasurement(std::string_view Name, int M) const {
  if (const THatchPatternDef* d = MainList->FindByName(Name)) return d;
  if (const THatchPatternDef* d = ListForMeasurement(M).FindByName(Name)) return d;
  if (const THatchPatternDef* d = FindInFile(std::string(Name) + ".pat", Name)) return d;
  for (const THatchPatternFile& f : Files)
    if (f.List)
      if (const THatchPatternDef* d = f.List->FindByName(Name)) return d;
  return nullptr;
}

const THatchPatternDef* THatchPatternRegistry::Find(std::string_view Name, int M) const {
  if (M >= 0) return FindForMeasurement(Name, M);
  if (const THatchPatternDef* d = MainList->FindByName(Name)) return d;
  for (const THatchPatternFile& f : Files)
    if (f.List)
      if (const THatchPatternDef* d = f.List->FindByName(Name)) return d;
  if (const THatchPatternDef* d = MetricList->FindByName(Name)) return d;
  return ImperialList->FindByName(Name);
}

std::vector<std::string> THatchPatternRegistry::GetPatternNames(int M) const {
  std::vector<std::string> names;
  auto take = [&names](const THatchPatternList& list) {
    for (const auto& def : list.Items) {
      if (!def) continue;
      bool seen = false;
      for (const std::string& n : names)
        if (SameTextAscii(n, def->Name)) {
          seen = true;
          break;
        }
      if (!seen) names.push_back(def->Name);
    }
  };
  take(*MainList);
  if (M >= 0) take(ListForMeasurement(M));
  for (const THatchPatternFile& f : Files)
    if (f.List) take(*f.List);
  if (M < 0) {
    take(*MetricList);
    take(*ImperialList);
  }
  return names;
}

// ===========================================================================
// velmo helpers
// ===========================================================================

namespace velmo {

std::string LegacyCodePageFromLocale(std::string_view LocaleName) {
  std::string codeset;
  const std::size_t dot = LocaleName.find('.');
  if (dot != std::string_view::npos) {
    std::string_view cs = LocaleName.substr(dot + 1);
    const std::size_t at = cs.find('@');
    if (at != std::string_view::npos) cs = cs.substr(0, at);
    for (char ch : cs)
      if (ch != '-') codeset += LowerAscii(ch);
  }
  if (codeset.empty() || codeset == "utf8" || codeset == "cp65001") return "cp1253";
  return codeset;
}

bool IsValidUtf8(std::string_view Text) {
  const auto* s = reinterpret_cast<const unsigned char*>(Text.data());
  const std::size_t n = Text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (s[i + k] & 0x3Fu);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

}  // namespace velmo
