// A fresh folder under the system's temporary folder for one test, removed with all it
// holds when the test ends. Paths come in both the native and the backslash form.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "tests/support/portable.h"

namespace testing_support {

class ScopedTempDir {
 public:
  ScopedTempDir() : native_(MakeTempDir("qs_test_")) {}
  ~ScopedTempDir() {
    std::error_code ec;
    if (!native_.empty()) {
      // Folders a test made read-only must not stop the clean-up.
      for (auto& e : std::filesystem::recursive_directory_iterator(native_, ec))
        if (e.is_directory(ec)) std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                                              std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(native_, ec);
    }
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  bool ok() const { return !native_.empty(); }
  // "/tmp/qs_test_ab12cd/name" and "\tmp\qs_test_ab12cd\name".
  std::string Native(const std::string& name = "") const { return name.empty() ? native_ : native_ + "/" + name; }
  std::string Path(const std::string& name = "") const { return platform::FromNativePath(Native(name)); }
  // A file of the folder written or read whole, as bytes.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string native_;
};

}  // namespace testing_support
