// Comparisons and printers for the geometry value types in tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/Geometry.h"

inline void PrintTo(const TPoint3D& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ", " << p.Z << ")"; }
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
inline void PrintTo(const TPlane& p, std::ostream* os) {
  *os << "[" << p.A << ", " << p.B << ", " << p.C << ", " << p.D << "]";
}

namespace velmo::test {

inline ::testing::AssertionResult PointNear(const TPoint3D& actual, const TPoint3D& expected, double tol) {
  if (std::fabs(actual.X - expected.X) <= tol && std::fabs(actual.Y - expected.Y) <= tol &&
      std::fabs(actual.Z - expected.Z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                       << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult MatrixNear(const TMatrix& actual, const TMatrix& expected, double tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(actual.M[i][j] - expected.M[i][j]) <= tol))
        return ::testing::AssertionFailure() << "element [" << i << "][" << j << "] is " << actual.M[i][j]
                                             << ", expected " << expected.M[i][j];
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult PlaneNear(const TPlane& actual, const TPlane& expected, double tol) {
  if (std::fabs(actual.A - expected.A) <= tol && std::fabs(actual.B - expected.B) <= tol &&
      std::fabs(actual.C - expected.C) <= tol && std::fabs(actual.D - expected.D) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol << " of "
                                       << ::testing::PrintToString(expected);
}

// A matrix from its four rows.
inline TMatrix Rows(const double (&r0)[4], const double (&r1)[4], const double (&r2)[4], const double (&r3)[4]) {
  TMatrix m;
  for (int j = 0; j < 4; ++j) {
    m.M[0][j] = r0[j];
    m.M[1][j] = r1[j];
    m.M[2][j] = r2[j];
    m.M[3][j] = r3[j];
  }
  return m;
}

}  // namespace velmo::test
