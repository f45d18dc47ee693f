// Sets an environment variable for the life of the object and restores the
// previous value (or its absence) afterwards. Tests that reach per-user files
// point HOME at a temporary folder with it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velmo::test {

class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const std::string& Value) : name_(Name) {
    if (const char* old = std::getenv(Name)) old_ = old;
    ::setenv(Name, Value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace velmo::test
