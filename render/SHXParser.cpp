#include "render/SHXParser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "core/DebugLog.h"
#include "core/ProgramFolder.h"
#include "core/Stream.h"
#include "core/TextUtils.h"

TSHXShapeRegistry* ShapeRegistry = nullptr;

namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;

// Direction of a vector byte's low nibble: (DX, DY) per unit length.
constexpr double kDirX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
constexpr double kDirY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

std::int32_t S8(std::uint8_t B) { return static_cast<std::int8_t>(B); }

// Interpreter state of one record's byte code.
class TShapeInterpreter {
 public:
  explicit TShapeInterpreter(std::span<const std::uint8_t> Code) : code_(Code) { verts_.reserve(64); }

  TSHXVertexArray Run() {
    Add(0, 0, true);
    std::size_t i = 0;
    const std::size_t n = code_.size();
    while (i < n) {
      const std::uint8_t c = code_[i++];
      const std::size_t left = n - i;
      switch (c) {
        case 0:
          i = n;
          break;
        case 1:
          pen_ = true;
          break;
        case 2:
          pen_ = false;
          break;
        case 3:
          if (left < 1) break;
          if (code_[i] != 0) s_ /= code_[i];
          ++i;
          break;
        case 4:
          if (left < 1) break;
          s_ *= code_[i];
          ++i;
          break;
        case 5:
          if (stack_.size() < 4) stack_.push_back({x_, y_});
          break;
        case 6:
          if (!stack_.empty()) {
            x_ = stack_.back().first;
            y_ = stack_.back().second;
            stack_.pop_back();
            pen_ = false;
            Add(x_, y_, false);
          }
          break;
        case 7:
          i = std::min(n, i + 2);
          break;
        case 8:
          if (left < 2) break;
          MoveBy(S8(code_[i]) * s_, S8(code_[i + 1]) * s_);
          i += 2;
          break;
        case 9:
          while (n - i >= 2) {
            const std::int32_t dx = S8(code_[i]);
            const std::int32_t dy = S8(code_[i + 1]);
            i += 2;
            if (dx == 0 && dy == 0) break;
            MoveBy(dx * s_, dy * s_);
          }
          break;
        case 10:
          if (left < 2) break;
          OctantArc(code_[i] * s_, code_[i + 1], 0, 0, false);
          i += 2;
          break;
        case 11:
          if (left < 5) break;
          OctantArc((code_[i + 2] * 256.0 + code_[i + 3]) * s_, code_[i + 4], code_[i], code_[i + 1], true);
          i += 5;
          break;
        case 12:
          if (left < 3) break;
          BulgeArc(S8(code_[i]), S8(code_[i + 1]), S8(code_[i + 2]));
          i += 3;
          break;
        case 13:
          while (n - i >= 3) {
            const std::int32_t dx = S8(code_[i]);
            const std::int32_t dy = S8(code_[i + 1]);
            const std::int32_t b = S8(code_[i + 2]);
            i += 3;
            if (dx == 0 && dy == 0) break;
            BulgeArc(dx, dy, b);
          }
          break;
        case 14:
          i = SkipCommand(i);
          break;
        default: {
          const std::int32_t len = c >> 4;
          const std::int32_t d = c & 15;
          if (len != 0) MoveBy(len * s_ * kDirX[d], len * s_ * kDirY[d]);
          break;
        }
      }
    }
    verts_.shrink_to_fit();
    return std::move(verts_);
  }

 private:
  void Add(double X, double Y, bool Pen) {
    if (static_cast<std::int32_t>(verts_.size()) >= velmo::MaxSHXShapeVertices) return;
    verts_.push_back(TSHXVertex{X, Y, Pen});
  }
  void MoveTo(double X, double Y) {
    x_ = X;
    y_ = Y;
    Add(x_, y_, pen_);
  }
  void MoveBy(double DX, double DY) { MoveTo(x_ + DX, y_ + DY); }

  // Codes 10 and 11: an arc from the current point, always drawn.
  void OctantArc(double R, std::uint8_t O, std::uint8_t O0, std::uint8_t O1, bool Fractional) {
    const bool cw = (O & 0x80) != 0;
    const std::int32_t s = (O >> 4) & 7;
    std::int32_t count = O & 15;
    if (count == 0) count = 8;
    const double u = kPi / 4;
    double a0 = s * u;
    double a1 = 0.0;
    if (!Fractional) {
      a1 = cw ? a0 - count * u : a0 + count * u;
    } else {
      a0 = s * u + (O0 / 256.0) * u;
      a1 = cw ? a0 - (count * u - (O0 / 256.0) * u + (O1 / 256.0) * u) : (s + count) * u + (O1 / 256.0) * u;
    }
    const double cx = x_ - R * std::cos(a0);
    const double cy = y_ - R * std::sin(a0);
    const std::int32_t segs = std::max(4, 4 * count);
    const bool saved = pen_;
    pen_ = true;
    for (std::int32_t k = 1; k <= segs; ++k) {
      const double a = a0 + (a1 - a0) * k / segs;
      MoveTo(cx + R * std::cos(a), cy + R * std::sin(a));
    }
    pen_ = saved;
  }

  // Codes 12 and 13: the arc to the current point + (DX, DY) * S whose
  // included angle is 4 atan(|B| / 127), counter-clockwise for B > 0.
  void BulgeArc(std::int32_t DX, std::int32_t DY, std::int32_t B) {
    const double dx = DX * s_;
    const double dy = DY * s_;
    const double chord = std::hypot(dx, dy);
    if (std::abs(B) < 0.5 || chord <= 0.001) {
      MoveBy(dx, dy);
      return;
    }
    const double theta = 4.0 * std::atan(std::abs(B) / 127.0);
    const double sign = B > 0 ? 1.0 : -1.0;
    // The centre lies on the chord's perpendicular, on the left of the chord
    // for a counter-clockwise arc.
    const double mx = x_ + dx / 2;
    const double my = y_ + dy / 2;
    const double dist = (chord / 2) / std::tan(theta / 2);
    const double cx = mx - sign * dy / chord * dist;
    const double cy = my + sign * dx / chord * dist;
    const double r = chord / (2 * std::sin(theta / 2));
    const double a0 = std::atan2(y_ - cy, x_ - cx);
    const std::int32_t m = std::max(4, static_cast<std::int32_t>(std::nearbyint(theta / (kPi / 8))));
    const double ex = x_ + dx;
    const double ey = y_ + dy;
    for (std::int32_t k = 1; k < m; ++k) {
      const double a = a0 + sign * theta * k / m;
      MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    MoveTo(ex, ey);
  }

  // Code 14: the index past the command at I with its operands.
  std::size_t SkipCommand(std::size_t I) const {
    const std::size_t n = code_.size();
    if (I >= n) return n;
    const std::uint8_t c = code_[I++];
    auto skip = [&](std::size_t k) { return std::min(n, I + k); };
    switch (c) {
      case 3:
      case 4:
        return skip(1);
      case 7:
      case 8:
      case 10:
        return skip(2);
      case 11:
        return skip(5);
      case 12:
        return skip(3);
      case 9:
        while (n - I >= 2) {
          const bool end = code_[I] == 0 && code_[I + 1] == 0;
          I += 2;
          if (end) return I;
        }
        return n;
      case 13:
        while (n - I >= 3) {
          const bool end = code_[I] == 0 && code_[I + 1] == 0;
          I += 3;
          if (end) return I;
        }
        return n;
      default:
        return I;
    }
  }

  std::span<const std::uint8_t> code_;
  TSHXVertexArray verts_;
  std::vector<std::pair<double, double>> stack_;
  double x_ = 0.0;
  double y_ = 0.0;
  double s_ = 1.0;
  bool pen_ = true;
};

std::uint16_t U16(std::span<const std::uint8_t> D, std::size_t At) {
  return static_cast<std::uint16_t>(D[At] | (D[At + 1] << 8));
}

bool FileExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_regular_file(Path, ec);
}

bool FolderExists(const std::string& Path) {
  std::error_code ec;
  return !Path.empty() && fs::is_directory(Path, ec);
}

std::string WithSlash(std::string F) {
  if (!F.empty() && F.back() != '/') F += '/';
  return F;
}

std::string TrimBlanks(std::string_view S) {
  std::size_t b = 0;
  std::size_t e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32) --e;
  return std::string(S.substr(b, e - b));
}

bool HasExtension(std::string_view Name) {
  const std::string_view base = velmo::FileNamePart(Name);
  return base.find('.') != std::string_view::npos;
}

std::string ReadBoundedFile(const std::string& Path, std::int64_t Limit) {
  std::string raw;
  TFileStream stream(Path, TFileStream::fmOpenRead);
  char buffer[65536];
  while (true) {
    const std::int64_t got = stream.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(got));
    if (static_cast<std::int64_t>(raw.size()) > Limit) return {};
  }
  return raw;
}

}  // namespace

namespace velmo {

bool IsPlainResourceName(std::string_view Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  for (const char c : Name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string ResourceFileName(std::string_view Name) {
  std::string base = TrimBlanks(FileNamePart(TrimBlanks(Name)));
  return IsPlainResourceName(base) ? base : std::string();
}

}  // namespace velmo

// ---------------------------------------------------------------------------
// TSHXFile
// ---------------------------------------------------------------------------

TSHXVertexArray InterpretSHXShapeCode(std::span<const std::uint8_t> Code) {
  return TShapeInterpreter(Code).Run();
}

void TSHXFile::LoadFromFile(const std::string& Path) {
  std::error_code ec;
  if (!FileExists(Path)) return;
  const auto size = fs::file_size(Path, ec);
  if (ec || size < 10) return;
  if (size > static_cast<std::uintmax_t>(velmo::MaxSHXFileBytes)) {
    DebugLog("SHXParser", "shape file too large, not read: " + Path);
    return;
  }
  LoadFromBytes(ReadBoundedFile(Path, velmo::MaxSHXFileBytes));
}

void TSHXFile::LoadFromBytes(std::string_view Data) {
  if (Data.size() < 10 || static_cast<std::int64_t>(Data.size()) > velmo::MaxSHXFileBytes) return;
  const std::span<const std::uint8_t> d(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size());
  const std::size_t eof = Data.find('\x1a');
  if (eof == std::string_view::npos) return;
  const std::string header(Data.substr(0, eof));
  const bool unifont = velmo::AsciiLower(header).find("unifont") != std::string::npos;
  std::size_t pos = eof + 1;
  DebugLogFmt("SHXParser", "LoadFromFile: header=\"%s\" isUnifont=%s pos=%d fileSize=%d", header,
              unifont ? "Y" : "N", static_cast<std::int64_t>(pos), static_cast<std::int64_t>(d.size()));
  if (unifont) {
    if (d.size() - pos < 2) return;
    pos += 2;
    while (d.size() - pos >= 4) {
      const std::int32_t number = U16(d, pos);
      const std::size_t len = U16(d, pos + 2);
      pos += 4;
      if (len > d.size() - pos) break;
      if (len > 0) AddRecord(d.subspan(pos, len), number);
      pos += len;
    }
    DebugLogFmt("SHXParser", "Unifont loaded: %d shapes in FShapes", static_cast<std::int64_t>(FShapes.size()));
    return;
  }
  if (d.size() - pos < 6) return;
  const std::size_t count = U16(d, pos + 4);
  if (count < 1 || count > 4096) return;
  std::size_t index = pos + 6;
  if (count * 4 > d.size() - index) return;
  std::size_t record = index + count * 4;
  for (std::size_t k = 0; k < count; ++k, index += 4) {
    const std::int32_t number = U16(d, index);
    const std::size_t len = U16(d, index + 2);
    if (len == 0) continue;
    if (len > d.size() - record) break;
    AddRecord(d.subspan(record, len), number);
    record += len;
  }
}

void TSHXFile::AddRecord(std::span<const std::uint8_t> Record, std::int32_t Number) {
  std::size_t nameEnd = 0;
  while (nameEnd < Record.size() && Record[nameEnd] != 0) ++nameEnd;
  std::string name(reinterpret_cast<const char*>(Record.data()), nameEnd);
  if (Number == 0 && nameEnd + 3 <= Record.size()) {
    Above = Record[nameEnd + 1];
    Below = Record[nameEnd + 2];
  }
  name = name.empty() ? "#" + std::to_string(Number) : velmo::AsciiUpper(name);
  ParseShape(Record, static_cast<std::int32_t>(Record.size()) - 1, Number, name);
}

void TSHXFile::ParseShape(std::span<const std::uint8_t> Bytes, std::int32_t LastIndex, std::int32_t Number,
                          const std::string& Name) {
  const std::size_t len = std::min(Bytes.size(), static_cast<std::size_t>(std::max(LastIndex + 1, 0)));
  std::size_t start = 0;
  while (start < len && Bytes[start] != 0) ++start;
  if (start < len) ++start;  // the name's terminating 0
  auto shape = std::make_unique<TSHXShape>();
  shape->Number = Number;
  shape->Name = Name;
  shape->Vertices = InterpretSHXShapeCode(Bytes.subspan(start, len - start));
  FShapes[Name] = std::move(shape);
}

const TSHXShape* TSHXFile::FindShape(std::string_view Name) const {
  const auto it = FShapes.find(Name);
  return it == FShapes.end() ? nullptr : it->second.get();
}

const TSHXShape* TSHXFile::FindShapeByNumber(std::int32_t Number) const {
  for (const auto& [name, shape] : FShapes)
    if (shape->Number == Number) return shape.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Locating files
// ---------------------------------------------------------------------------

std::string NormalizeShapeFileName(std::string_view Name) {
  std::string n = velmo::AsciiUpper(std::string(velmo::FileNamePart(TrimBlanks(Name))));
  if (!n.empty() && !HasExtension(n)) n += ".SHX";
  return n;
}

std::string FindFileInFolder(const std::string& Folder, const std::string& FileName) {
  if (Folder.empty() || !velmo::IsPlainResourceName(FileName)) return {};
  const std::string exact = WithSlash(Folder) + FileName;
  if (FileExists(exact)) return exact;
  if (!FolderExists(Folder)) return {};
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2)) continue;
    const std::string name = it->path().filename().string();
    if (velmo::SameTextAscii(name, FileName)) return WithSlash(Folder) + name;
  }
  return {};
}

std::string FindFileInSubfolders(const std::string& Folder, const std::string& FileName) {
  if (!FolderExists(Folder)) return {};
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) continue;
    const std::string hit = FindFileInFolder(it->path().string() + "/linetypes", FileName);
    if (!hit.empty()) return hit;
  }
  return {};
}

std::string LocateShapeFile(std::string_view Name, const std::string& SearchFolder) {
  std::string f = velmo::ResourceFileName(Name);
  if (f.empty()) return {};
  if (!HasExtension(f)) f += ".shx";
  const std::string app = velmo::ProgramFolder();
  for (const std::string& folder : {SearchFolder, app.empty() ? std::string() : app + "linetypes",
                                    app.empty() ? std::string() : app + "resources/linetypes"}) {
    const std::string hit = FindFileInFolder(folder, f);
    if (!hit.empty()) return hit;
  }
  if (app.empty()) return {};
  if (std::string hit = FindFileInSubfolders(app + "resources/kits", f); !hit.empty()) return hit;
  for (const std::string& folder : {app + "resources/fonts", app + "fonts", app}) {
    const std::string hit = FindFileInFolder(folder, f);
    if (!hit.empty()) return hit;
  }
  return {};
}

// ---------------------------------------------------------------------------
// TSHXShapeRegistry
// ---------------------------------------------------------------------------

TSHXShapeRegistry::TSHXShapeRegistry() { RegisterBuiltInShapes(); }

void TSHXShapeRegistry::RegisterBuiltInShapes() {
  auto add = [this](const char* Name, std::int32_t Number, TSHXVertexArray V) {
    auto s = std::make_unique<TSHXShape>();
    s->Name = Name;
    s->Number = Number;
    s->Vertices = std::move(V);
    FBuiltIns[Name] = std::move(s);
  };
  auto arc = [](std::int32_t Last) {
    TSHXVertexArray v;
    for (std::int32_t k = 0; k <= Last; ++k)
      v.push_back({std::cos(k * kPi / 8), std::sin(k * kPi / 8), k != 0});
    return v;
  };
  add("CIRC1", 133, arc(16));
  add("BOX", 132, {{-0.5, -0.5, false}, {0.5, -0.5, true}, {0.5, 0.5, true}, {-0.5, 0.5, true}, {-0.5, -0.5, true}});
  add("TRACK1", 130, {{0, -1, false}, {0, 1, true}});
  add("BAT", 134, arc(8));
  add("ZIG", 131, {{0, 0, false}, {0.5, 1, true}, {1, 0, true}});
}

void TSHXShapeRegistry::SetSearchFolder(const std::string& Folder) {
  if (Folder == FSearchFolder) return;
  FSearchFolder = Folder;
  FMissing.clear();
}

TSHXFile* TSHXShapeRegistry::FindLoaded(std::string_view Key) const {
  for (const auto& [key, file] : FFiles)
    if (velmo::SameTextAscii(key, Key)) return file.get();
  return nullptr;
}

void TSHXShapeRegistry::LoadFile(const std::string& Path) {
  const std::string key = velmo::AsciiUpper(std::string(velmo::FileNamePart(Path)));
  if (FindLoaded(key)) return;
  auto file = std::make_unique<TSHXFile>();
  file->LoadFromFile(Path);
  FFiles.emplace_back(key, std::move(file));
}

TSHXFile* TSHXShapeRegistry::GetFile(std::string_view FileName) {
  const std::string base = velmo::ResourceFileName(FileName);
  const std::string key = NormalizeShapeFileName(base);
  if (key.empty()) return nullptr;
  if (TSHXFile* f = FindLoaded(key)) return f;
  if (FMissing.count(key)) return nullptr;
  const std::string path = LocateShapeFile(base, FSearchFolder);
  if (!path.empty()) {
    try {
      LoadFile(path);
    } catch (const std::exception& e) {
      DebugLog("SHXParser", "shape file not loaded: " + path + " (" + e.what() + ")");
    }
    if (TSHXFile* f = FindLoaded(key)) return f;
    if (TSHXFile* f = FindLoaded(velmo::AsciiUpper(std::string(velmo::FileNamePart(path))))) return f;
  }
  FMissing.insert(key);
  return nullptr;
}

const TSHXShape* TSHXShapeRegistry::FindShape(std::string_view ShapeName, std::string_view FileName) {
  if (TSHXFile* f = GetFile(FileName)) return f->FindShape(ShapeName);
  for (const auto& [key, file] : FFiles)
    if (const TSHXShape* s = file->FindShape(ShapeName)) return s;
  const auto it = FBuiltIns.find(ShapeName);
  return it == FBuiltIns.end() ? nullptr : it->second.get();
}

const TSHXShape* TSHXShapeRegistry::FindShapeNumber(std::int32_t Number, std::string_view FileName) {
  if (TSHXFile* f = GetFile(FileName))
    if (const TSHXShape* s = f->FindShapeByNumber(Number)) return s;
  for (const auto& [key, file] : FFiles)
    if (const TSHXShape* s = file->FindShapeByNumber(Number)) return s;
  for (const auto& [name, shape] : FBuiltIns)
    if (shape->Number == Number) return shape.get();
  return nullptr;
}
