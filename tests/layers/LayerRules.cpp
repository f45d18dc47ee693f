#include "layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace velmo::layers {

namespace {

struct TLayerRow {
  const char* Folder;
  int Rank;
  bool Model;
};

// The layers from the bottom up. render/qt belongs to the user-interface
// library and sits just below ui/, which draws with it.
constexpr TLayerRow kLayers[] = {
    {"core", 10, true},      {"render", 20, true},      {"entities", 30, true}, {"civil", 40, true},
    {"pointcloud", 40, true}, {"canvas", 50, true},     {"formats", 60, true},  {"pdf", 60, true},
    {"gis", 60, true},       {"commands", 70, true},    {"scripting", 80, true}, {"plugins", 80, true},
    {"mcp", 80, true},       {"update", 80, true},      {"render/qt", 85, false}, {"ui", 90, false},
    {"app", 100, false},     {"bridge", 100, false},    {"tools", 100, false},  {"bench", 100, false},
};

// Tests of a folder take its layer; these test folders stand for a layer of
// their own name.
constexpr std::pair<const char*, const char*> kTestFolderLayers[] = {
    {"ui_gl", "ui"}, {"e2e", "app"}, {"layers", "tools"}};

bool StartsWithFolder(std::string_view Path, std::string_view Folder) {
  return Path.size() > Folder.size() && Path.substr(0, Folder.size()) == Folder && Path[Folder.size()] == '/';
}

std::optional<TLayer> ProductLayer(std::string_view Path) {
  const TLayerRow* best = nullptr;
  for (const TLayerRow& row : kLayers)
    if (StartsWithFolder(Path, row.Folder) &&
        (best == nullptr || std::string_view(row.Folder).size() > std::string_view(best->Folder).size()))
      best = &row;
  if (best == nullptr) return std::nullopt;
  return TLayer{best->Folder, best->Rank, best->Model};
}

std::string Generic(const fs::path& P) { return P.lexically_normal().generic_string(); }

// Only the folders that hold layered sources are read.
bool IsScannedTop(std::string_view Top) {
  if (Top == "tests") return true;
  for (const TLayerRow& row : kLayers)
    if (std::string_view(row.Folder) == Top) return true;
  return false;
}

bool IsSource(const fs::path& P) {
  const std::string ext = P.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

// The quoted name resolved as the compiler would: beside the file, from the
// root, from tests/. Empty when it names no file of the tree.
std::string Resolve(const fs::path& Root, const std::string& File, const std::string& Name) {
  const fs::path candidates[] = {fs::path(File).parent_path() / Name, fs::path(Name), fs::path("tests") / Name};
  for (const fs::path& c : candidates) {
    const std::string rel = Generic(c);
    if (rel.rfind("../", 0) == 0) continue;
    std::error_code ec;
    if (fs::is_regular_file(Root / rel, ec)) return rel;
  }
  return {};
}

bool IsQtHeader(std::string_view Name) {
  // <QString>, <QtCore/QString>, <QtGui>, <QOpenGLFunctions>...
  return Name.size() > 1 && Name[0] == 'Q' && ((Name[1] >= 'A' && Name[1] <= 'Z') || Name[1] == 't');
}

struct TInclude {
  int Line;
  std::string Name;
  bool Angle;
};

std::vector<TInclude> ReadIncludes(const fs::path& File) {
  std::vector<TInclude> out;
  std::ifstream in(File);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos) continue;
    const char open = line[i];
    const char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
    if (close == '\0') continue;
    const std::size_t end = line.find(close, i + 1);
    if (end == std::string::npos) continue;
    out.push_back({n, line.substr(i + 1, end - i - 1), open == '<'});
  }
  return out;
}

std::string FolderOf(const std::string& RelPath) { return fs::path(RelPath).parent_path().generic_string(); }

// An include between two folders, remembered for the cycle check.
struct TEdge {
  std::string File;
  int Line;
  std::string Include;
};

// Strongly connected folders (Tarjan): every folder's component number.
std::map<std::string, int> Components(const std::map<std::string, std::map<std::string, TEdge>>& Graph) {
  std::map<std::string, int> index, low, comp;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  int next = 0, comps = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = Graph.find(v); it != Graph.end())
      for (const auto& [w, edge] : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] == index[v]) {
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        comp[w] = comps;
      } while (w != v);
      ++comps;
    }
  };
  for (const auto& [v, edges] : Graph)
    if (!index.count(v)) visit(v);
  return comp;
}

}  // namespace

std::optional<TLayer> LayerOf(const std::string& RelPath) {
  if (StartsWithFolder(RelPath, "tests")) {
    const std::string rest = RelPath.substr(6);
    if (StartsWithFolder(rest, "support")) return std::nullopt;
    for (const auto& [folder, layer] : kTestFolderLayers)
      if (StartsWithFolder(rest, folder)) {
        auto l = ProductLayer(std::string(layer) + "/x");
        if (l) l->Folder = "tests/" + std::string(folder);
        return l;
      }
    auto l = ProductLayer(rest);
    if (l) l->Folder = "tests/" + l->Folder;
    return l;
  }
  return ProductLayer(RelPath);
}

std::vector<TViolation> CheckTree(const fs::path& Root) {
  std::vector<TViolation> out;
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& top : fs::directory_iterator(Root, ec)) {
    if (!top.is_directory() || !IsScannedTop(top.path().filename().string())) continue;
    for (auto it = fs::recursive_directory_iterator(top.path(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (it->is_regular_file() && IsSource(it->path())) files.push_back(Generic(fs::relative(it->path(), Root)));
    }
  }
  std::sort(files.begin(), files.end());

  std::map<std::string, std::map<std::string, TEdge>> graph;
  for (const std::string& file : files) {
    const std::optional<TLayer> from = LayerOf(file);
    for (const TInclude& inc : ReadIncludes(Root / file)) {
      if (inc.Angle) {
        if (from && from->Model && IsQtHeader(inc.Name))
          out.push_back({file, inc.Line, inc.Name, "Qt header in model code (" + from->Folder + ")"});
        continue;
      }
      const std::string target = Resolve(Root, file, inc.Name);
      if (target.empty()) continue;
      const std::optional<TLayer> to = LayerOf(target);
      const bool up = from && to && to->Rank > from->Rank;
      if (up)
        out.push_back({file, inc.Line, inc.Name, "up: " + from->Folder + " includes " + to->Folder + ", a higher layer"});
      if (from && to && from->Model && !to->Model)
        out.push_back({file, inc.Line, inc.Name, "model code includes user-interface code (" + to->Folder + ")"});
      // A cycle through an up include is reported as that include; the
      // folder graph keeps the rest, where only cycles within a layer remain.
      if (up) continue;
      const std::string a = FolderOf(file), b = FolderOf(target);
      if (a != b && !graph[a].count(b)) graph[a][b] = TEdge{file, inc.Line, inc.Name};
      graph.try_emplace(b);
    }
  }

  const std::map<std::string, int> comp = Components(graph);
  std::map<int, int> sizes;
  for (const auto& [folder, c] : comp) ++sizes[c];
  for (const auto& [a, edges] : graph)
    for (const auto& [b, edge] : edges)
      if (comp.at(a) == comp.at(b) && sizes[comp.at(a)] > 1)
        out.push_back({edge.File, edge.Line, edge.Include, "folders include each other: " + a + " -> " + b});

  std::sort(out.begin(), out.end(), [](const TViolation& x, const TViolation& y) {
    return std::tie(x.File, x.Line, x.Reason) < std::tie(y.File, y.Line, y.Reason);
  });
  return out;
}

std::string Describe(const TViolation& V) {
  return V.File + ":" + std::to_string(V.Line) + ": #include \"" + V.Include + "\": " + V.Reason;
}

}  // namespace velmo::layers
