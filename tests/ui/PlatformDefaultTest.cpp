// The windowing-platform default: "xcb" only when QT_QPA_PLATFORM is empty
// and both WAYLAND_DISPLAY and DISPLAY are set; otherwise nothing changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/ScopedEnv.h"
#include "ui/ProgramMain.h"

namespace {

// nullptr: unset.
void SetOrUnset(const char* Name, const char* Value) {
  if (Value == nullptr)
    ::unsetenv(Name);
  else
    ::setenv(Name, Value, 1);
}

std::optional<std::string> Get(const char* Name) {
  const char* v = std::getenv(Name);
  return v == nullptr ? std::nullopt : std::optional<std::string>(v);
}

TEST(PlatformDefaultTest, XcbOnlyWithBothDisplaysAndNoChoice) {
  struct Case {
    const char* Platform;
    const char* Wayland;
    const char* Display;
    std::optional<std::string> After;
  };
  const Case cases[] = {
      {"offscreen", "wayland-0", ":0", "offscreen"},  // a choice is kept
      {"", "wayland-0", ":0", "xcb"},                 // empty counts as unset
      {nullptr, "wayland-0", ":0", "xcb"},
      {nullptr, "wayland-0", nullptr, std::nullopt},  // Qt chooses by itself
      {nullptr, nullptr, ":0", std::nullopt},
      {"", "", ":0", ""},
  };
  // The variables are restored when the test ends.
  velmo::test::ScopedEnv platform("QT_QPA_PLATFORM", "");
  velmo::test::ScopedEnv wayland("WAYLAND_DISPLAY", "");
  velmo::test::ScopedEnv display("DISPLAY", "");
  for (const Case& c : cases) {
    SetOrUnset("QT_QPA_PLATFORM", c.Platform);
    SetOrUnset("WAYLAND_DISPLAY", c.Wayland);
    SetOrUnset("DISPLAY", c.Display);
    ApplyQtPlatformDefault();
    EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.After);
    ApplyQtPlatformDefault();  // idempotent
    EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.After);
  }
}

}  // namespace
