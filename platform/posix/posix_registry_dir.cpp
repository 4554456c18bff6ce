// Where the registry's root key files live on Linux: the environment decides.
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/registry.h"

namespace platform {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

AnsiString DefaultRegistryDir() {
  std::string dir = Env("QUOR_REGISTRY_DIR");
  if (dir.empty()) {
    std::string base = Env("XDG_CONFIG_HOME");
    // A relative XDG folder is to be ignored, as the base directory rules say.
    if (base.empty() || base.front() != '/') {
      const std::string home = Env("HOME");
      if (home.empty()) return AnsiString();
      base = home + "/.config";
    }
    dir = base + "/quor/registry";
  }
  return FromNativePath(dir);
}

}  // namespace platform
