#include "commands/query/QueryBoundaryGraph.h"

#include <memory>
#include <utility>
#include <vector>

#include "commands/query/QueryBoundary.h"
#include "entities/BoundaryDetect.h"

namespace velmo {

namespace {

class TQueryBoundaryGraph : public IQueryBoundaryGraph {
 public:
  explicit TQueryBoundaryGraph(std::unique_ptr<TBoundaryGraph> AGraph) : Graph(std::move(AGraph)) {}

  bool FindLoops(const TPoint3D& P, std::vector<TPoint3DArray>& Loops) override {
    Loops.clear();
    TBoundaryResult r;
    Graph->FindBoundary(r, P, imNormal);
    if (!r.Found) return false;
    Loops.reserve(r.Islands.size() + 1);
    Loops.push_back(std::move(r.Outer));
    for (TPoint3DArray& island : r.Islands) Loops.push_back(std::move(island));
    return true;
  }

 private:
  std::unique_ptr<TBoundaryGraph> Graph;
};

}  // namespace

void InstallQueryBoundaryGraph() {
  QueryBoundaryFactory() = [](const TDrawObjectList& Entities,
                              const TQueryBoundaryOptions& Options) -> std::unique_ptr<IQueryBoundaryGraph> {
    std::unique_ptr<TBoundaryGraph> graph =
        CreateBoundaryGraph(Entities.Items(), Options.UseWindow, Options.GapTolerance, Options.MinX, Options.MinY,
                            Options.MaxX, Options.MaxY);
    graph->TextIslands = Options.TextIslands;
    return std::make_unique<TQueryBoundaryGraph>(std::move(graph));
  };
}

}  // namespace velmo
