// Benchmarks and the batch speller never touch the user's real configuration: unless
// QUOR_REGISTRY_DIR says where the registry stand-in lives, it lives for the run in a
// temporary folder of its own, removed at the end.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bench_support {

class ScratchRegistry {
 public:
  explicit ScratchRegistry(const std::string& program) {
    if (const char* dir = std::getenv("QUOR_REGISTRY_DIR"); dir && *dir) return;
    std::string pattern = (std::filesystem::temp_directory_path() / (program + ".registry.XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
      // No folder of its own: better no run than one that writes the user's registry.
      std::fprintf(stderr, "%s: cannot create a temporary registry folder\n", program.c_str());
      std::exit(1);
    }
    dir_ = pattern;
    ::setenv("QUOR_REGISTRY_DIR", dir_.c_str(), 1);
  }
  ~ScratchRegistry() {
    if (dir_.empty()) return;
    ::unsetenv("QUOR_REGISTRY_DIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

  // The temporary folder; empty when QUOR_REGISTRY_DIR was given.
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace bench_support
