// What the tests of the drawing commands share: a fixture with the command
// test harness (a 1000 x 1000 view, one pixel per unit) and the drawing
// commands' remembered settings at their program-start values, put back
// after the test; and point comparisons with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/CommandTestHarness.h"
#include "commands/draw/DrawSupport.h"
#include "core/Geometry.h"
#include "support/ProcessSettingsScope.h"

namespace velmo::test {

inline ::testing::AssertionResult Near(const TPoint3D& A, const TPoint3D& B, double Tol = 1e-9) {
  if (std::fabs(A.X - B.X) <= Tol && std::fabs(A.Y - B.Y) <= Tol && std::fabs(A.Z - B.Z) <= Tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << A.X << ", " << A.Y << ", " << A.Z << ") is not (" << B.X << ", "
                                       << B.Y << ", " << B.Z << ")";
}

class TDrawCommandTest : public ::testing::Test {
 protected:
  TProcessSettingsScope Settings;
  TCommandTestHarness h;

  void SetUp() override {
    DrawDefaults() = TDrawDefaults{};
    h.MarkHistory();
  }

  template <class T>
  T* EntityAs(int I) {
    return I < h.EntityCount() ? dynamic_cast<T*>(h.Entity(I)) : nullptr;
  }
  // The newest entity as T (nullptr when none or of another class).
  template <class T>
  T* Last() {
    return h.EntityCount() > 0 ? dynamic_cast<T*>(h.Entity(h.EntityCount() - 1)) : nullptr;
  }
  // Each input typed in turn; the prompt after each must be the step's.
  void Walk(const std::vector<TScriptStep>& Steps) { h.Script(Steps); }
  // Input whose refusal is Message in red with Prompt shown again.
  void ExpectRefused(const std::string& Input, const std::string& Message, const std::string& Prompt) {
    h.MarkHistory();
    const int before = h.EntityCount();
    h.Type(Input);
    EXPECT_TRUE(h.HasMessage(Message, clCmdError)) << Input << " -> " << ::testing::PrintToString(h.Messages());
    EXPECT_EQ(h.Prompt(), Prompt) << Input;
    EXPECT_EQ(h.EntityCount(), before) << Input;
  }
};

}  // namespace velmo::test
