// Sets (or, with nullptr, removes) an environment variable for one scope, and puts back
// what was there before.
#pragma once

#include <optional>
#include <string>

#include "tests/support/portable.h"

namespace testing_support {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), old_(GetEnv(name)) {
    value ? SetEnv(name_, value) : UnsetEnv(name_);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() { old_ ? SetEnv(name_, *old_) : UnsetEnv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support
