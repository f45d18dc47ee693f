// Helpers shared by the polyline tests: building polylines and reading the
// numbers that the ezdxf oracle scripts print.
#pragma once

#include <charconv>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DxfOracle.h"
#include "entities/CADPolyline.h"

namespace velmo::test {

// A polyline through the points (AddVertex: every segment straight, no
// widths).
inline std::unique_ptr<TCADPolyline> MakePolyline(std::initializer_list<TPoint3D> Pts, bool Closed = false) {
  auto p = std::make_unique<TCADPolyline>(nullptr);
  for (const TPoint3D& v : Pts) p->AddVertex(v);
  p->Closed = Closed;
  return p;
}

// The lines of Text that begin with Prefix, each split at blanks.
inline std::vector<std::vector<std::string>> TokenLines(const std::string& Text, const std::string& Prefix) {
  std::vector<std::vector<std::string>> result;
  for (const std::string& line : LinesStartingWith(Text, Prefix)) {
    std::vector<std::string> tokens;
    std::size_t p = 0;
    while (p < line.size()) {
      const std::size_t q = line.find(' ', p);
      const std::size_t end = q == std::string::npos ? line.size() : q;
      if (end > p) tokens.push_back(line.substr(p, end - p));
      p = end + 1;
    }
    result.push_back(std::move(tokens));
  }
  return result;
}

// A number as Python's repr prints it; NaN when the text is no number.
inline double ParsePythonNumber(const std::string& S) {
  double v = 0.0;
  const auto r = std::from_chars(S.data(), S.data() + S.size(), v);
  if (r.ec != std::errc() || r.ptr != S.data() + S.size()) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

}  // namespace velmo::test
