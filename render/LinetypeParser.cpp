#include "render/LinetypeParser.h"

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "render/HatchPatterns.h"

using velmo::TrimView;
using velmo::UpperAscii;

namespace {

// The tokens of a pattern body: cut at the commas outside double quotes and
// outside square brackets, trimmed, empty ones skipped. False (and Tokens
// incomplete) once there are more than Limit.
bool SplitPatternBody(std::string_view Body, std::vector<std::string_view>& Tokens, std::size_t Limit) {
  Tokens.clear();
  bool quoted = false;
  int depth = 0;
  std::size_t start = 0;
  const auto take = [&](std::size_t End) {
    const std::string_view t = TrimView(Body.substr(start, End - start));
    if (!t.empty()) Tokens.push_back(t);
    return Tokens.size() <= Limit;
  };
  for (std::size_t i = 0; i < Body.size(); ++i) {
    const char c = Body[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '[') {
      ++depth;
    } else if (!quoted && c == ']') {
      --depth;
    } else if (!quoted && depth == 0 && c == ',') {
      if (!take(i)) return false;
      start = i + 1;
    }
  }
  return take(Body.size());
}

}  // namespace

// ===========================================================================
// Linetype file text
// ===========================================================================

bool IsAllDigits(std::string_view S) {
  if (S.empty()) return false;
  for (char c : S)
    if (c < '0' || c > '9') return false;
  return true;
}

TLinElemFieldArray SplitLinetypeFields(std::string_view S) {
  TLinElemFieldArray fields;
  TLinElemField cur;
  bool inQuotes = false;
  bool full = false;  // MaxLinetypeElementFields reached: the rest is ignored
  const auto store = [&] {
    if (fields.size() < static_cast<std::size_t>(velmo::MaxLinetypeElementFields)) {
      fields.push_back(std::move(cur));
    } else {
      full = true;
    }
    cur = TLinElemField{};
  };
  for (std::size_t i = 0; i < S.size() && !full; ++i) {
    const char c = S[i];
    if (c == '"') {
      if (inQuotes && i + 1 < S.size() && S[i + 1] == '"') {
        cur.Text += '"';
        ++i;
        continue;
      }
      // An opening quote in a field not yet quoted drops what came before it.
      if (!inQuotes && !cur.Quoted) cur.Text.clear();
      inQuotes = !inQuotes;
      cur.Quoted = true;
      continue;
    }
    if (c == ',' && !inQuotes) {
      store();
      continue;
    }
    if (!inQuotes && cur.Quoted) continue;  // after the closing quote
    cur.Text += c;
  }
  if (!full) store();
  return fields;
}

void ParseComplexLinetypeElement(TPatternElement& Element, std::string_view Token) {
  Element = TPatternElement{};
  Element.Scale = 1.0;
  const std::string_view inner = Token.size() >= 2 ? TrimView(Token.substr(1, Token.size() - 2)) : std::string_view{};
  if (inner.empty()) return;
  const TLinElemFieldArray fields = SplitLinetypeFields(inner);
  if (fields.size() < 2) return;
  if (fields[0].Quoted) {
    Element.Kind = pekText;
    Element.Text = fields[0].Text;
    Element.TextStyle = std::string(TrimView(fields[1].Text));
  } else {
    Element.Kind = pekShape;
    Element.ShapeName = std::string(TrimView(fields[0].Text));
    Element.ShapeFile = std::string(TrimView(fields[1].Text));
    std::int64_t number = 0;
    // A number beyond the 32-bit range is no shape number.
    if (IsAllDigits(Element.ShapeName) && velmo::TryStrToInt(Element.ShapeName, number) &&
        number <= std::numeric_limits<std::int32_t>::max())
      Element.ShapeNumber = static_cast<std::int32_t>(number);
  }
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::string_view f = TrimView(fields[i].Text);
    const std::size_t eq = f.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(TrimView(f.substr(0, eq)));
    for (char& c : key) c = UpperAscii(c);
    double value = 0.0;
    if (!velmo::TryStrToFloat(TrimView(f.substr(eq + 1)), value)) continue;
    if (key == "S") {
      Element.Scale = value;
    } else if (key == "R") {
      Element.Rotation = value;
      Element.AbsoluteRotation = false;
    } else if (key == "A") {
      Element.Rotation = value;
      Element.AbsoluteRotation = true;
    } else if (key == "X") {
      Element.OffsetX = value;
    } else if (key == "Y") {
      Element.OffsetY = value;
    } else if (key == "U") {
      Element.Rotation = value;
      Element.AbsoluteRotation = false;
      Element.Upright = true;
    }
  }
}

std::string DecodeLinetypeFileText(std::string_view Raw, std::string_view CodePage) {
  return DecodeSupportFileText(Raw, CodePage);
}

std::unique_ptr<TLinetypeList> ParseLinetypeText(std::string_view Raw) {
  auto list = std::make_unique<TLinetypeList>(true);
  const std::string text = DecodeLinetypeFileText(Raw, "");
  std::string pendingName, pendingDescription;
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = TrimView(std::string_view(text).substr(pos, end - pos));
    // CR LF counts as one break; an empty line in between changes nothing.
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      const std::string_view header = line.substr(1);
      const std::size_t comma = header.find(',');
      if (comma == std::string_view::npos) {
        pendingName = std::string(TrimView(header));
        pendingDescription.clear();
      } else {
        pendingName = std::string(TrimView(header.substr(0, comma)));
        pendingDescription = std::string(TrimView(header.substr(comma + 1)));
      }
      continue;
    }
    if (pendingName.empty() || (line[0] != 'A' && line[0] != 'a')) continue;
    std::string_view body = TrimView(line.substr(1));
    if (!body.empty() && body[0] == ',') body = TrimView(body.substr(1));
    const bool fits = SplitPatternBody(body, tokens, static_cast<std::size_t>(velmo::MaxLinetypeElements));
    std::string name = std::move(pendingName);
    pendingName.clear();
    if (!fits) {
      DebugLog("Resources", "Linetype with too many elements dropped: " + name);
      continue;
    }
    if (list->Count() >= velmo::MaxLinetypeDefinitions) continue;
    std::vector<TPatternElement> elements;
    elements.reserve(tokens.size());
    for (std::string_view token : tokens) {
      TPatternElement e;
      if (token[0] == '[') {
        ParseComplexLinetypeElement(e, token);
      } else if (double length = 0.0; velmo::TryStrToFloat(token, length)) {
        e.Length = length;
      } else {
        continue;
      }
      elements.push_back(std::move(e));
    }
    list->Add(new TLinetypeEntry(name, pendingDescription, elements, false));
  }
  return list;
}

std::unique_ptr<TLinetypeList> LoadLinetypeFile(const std::string& Path) {
  std::error_code ec;
  if (Path.empty() || !std::filesystem::is_regular_file(Path, ec)) return std::make_unique<TLinetypeList>(true);
  const auto size = std::filesystem::file_size(Path, ec);
  if (!ec && size > static_cast<std::uintmax_t>(velmo::MaxLinetypeFileBytes)) {
    DebugLog("Resources", "Linetype file too large, not read: " + Path);
    return std::make_unique<TLinetypeList>(true);
  }
  std::string raw;
  {
    TFileStream stream(Path, TFileStream::fmOpenRead);
    char buffer[65536];
    while (true) {
      const std::int64_t got = stream.Read(buffer, sizeof buffer);
      if (got <= 0) break;
      raw.append(buffer, static_cast<std::size_t>(got));
      // The file may have grown since its size was taken.
      if (static_cast<std::int64_t>(raw.size()) > velmo::MaxLinetypeFileBytes) {
        DebugLog("Resources", "Linetype file too large, not read: " + Path);
        return std::make_unique<TLinetypeList>(true);
      }
    }
  }
  return ParseLinetypeText(raw);
}

// ===========================================================================
// Record elements and flags
// ===========================================================================

void DecodeLinetypeElementFlags(TPatternElement& Element, std::int32_t Flags) {
  if ((Flags & 2) != 0) {
    Element.Kind = pekText;
  } else if ((Flags & 4) != 0) {
    Element.Kind = pekShape;
  } else {
    Element.Kind = pekDash;
  }
  Element.AbsoluteRotation = (Flags & 1) != 0;
  Element.Upright = Element.Kind == pekText && (Flags & 8) != 0;
}

std::int32_t LinetypeElementFlags(const TPatternElement& Element) {
  if (Element.Kind == pekDash) return 0;
  std::int32_t flags = Element.Kind == pekShape ? 4 : 2;
  if (Element.AbsoluteRotation) flags |= 1;
  if (Element.Kind == pekText && Element.Upright) flags |= 8;
  return flags;
}

std::vector<TPatternElement> BuildLinetypeRecordElements(const std::vector<TPatternElement>& Elements) {
  std::vector<TPatternElement> out;
  out.reserve(Elements.size());
  for (const TPatternElement& e : Elements) {
    if (e.Kind != pekDash && e.Length == 0.0 && !out.empty() && out.back().Kind == pekDash &&
        out.back().Length != 0.0) {
      const double length = out.back().Length;
      out.back() = e;
      out.back().Length = length;
    } else {
      out.push_back(e);
    }
  }
  return out;
}

std::int32_t LinetypeElementShapeNumber(const TPatternElement& Element) { return Element.ShapeNumber; }

// ===========================================================================
// The linetype registry
// ===========================================================================

std::string DefaultLinetypeFileName(int M) { return M == 0 ? "acad.lin" : "velmo.lin"; }

void TLinetypeRegistry::Clear() {
  Files.clear();
  Linetypes.Clear();
}

TLinetypeEntry* TLinetypeRegistry::EnsureContinuous() {
  if (TLinetypeEntry* e = Linetypes.Find("Continuous")) return e;
  auto* e = new TLinetypeEntry("Continuous", "Solid line", std::vector<double>{0.0}, true);
  Linetypes.Add(e);
  return e;
}

void TLinetypeRegistry::LoadFiles(std::span<const std::string> Paths) {
  for (const std::string& path : Paths) {
    if (IndexOfFile(path) >= 0) continue;
    auto list = LoadLinetypeFile(path);
    Files.push_back(TLinetypeFile{path, std::move(list)});
  }
}

int TLinetypeRegistry::IndexOfFile(std::string_view Name) const {
  return velmo::IndexOfLoadedFile(Files, Name);
}

int TLinetypeRegistry::IndexOfMeasurementFile(int M) const {
  const int i = IndexOfFile(DefaultLinetypeFileName(M));
  if (i < 0 && M != 0) return IndexOfFile("acadiso.lin");
  return i;
}

const TLinetypeEntry* TLinetypeRegistry::FindInMeasurementFile(std::string_view Name, int M) const {
  const int i = IndexOfMeasurementFile(M);
  if (i < 0 || !Files[static_cast<std::size_t>(i)].List) return nullptr;
  return Files[static_cast<std::size_t>(i)].List->Find(Name);
}

std::string TLinetypeRegistry::GetFileName(int M) const {
  const int i = IndexOfMeasurementFile(M);
  return i < 0 ? std::string() : Files[static_cast<std::size_t>(i)].Path;
}

const TLinetypeEntry* TLinetypeRegistry::Find(std::string_view Name, int M) const {
  if (const TLinetypeEntry* e = Linetypes.Find(Name)) return e;
  if (M >= 0)
    if (const TLinetypeEntry* e = FindInMeasurementFile(Name, M)) return e;
  for (const TLinetypeFile& f : Files)
    if (f.List)
      if (const TLinetypeEntry* e = f.List->Find(Name)) return e;
  return nullptr;
}
