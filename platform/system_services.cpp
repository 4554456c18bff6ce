#include "platform/system_services.h"

namespace platform {
namespace {
ISystemServices* g_services = nullptr;
}

ISystemServices& System() { return g_services ? *g_services : NativeSystemServices(); }
void SetSystemServices(ISystemServices* services) { g_services = services; }

bool ISystemServices::ExpandEnvironmentStrings(const AnsiString& text, AnsiString& result) {
  const std::string_view t(text.c_str());  // as a C string: up to the first NUL
  AnsiString out;
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '%') {
      const std::size_t close = t.find('%', i + 1);
      AnsiString value;
      if (close != std::string_view::npos &&
          GetEnvironmentVariable(AnsiString(t.substr(i + 1, close - i - 1)), value)) {
        out += value;
        i = close + 1;
        continue;
      }
      // Not a variable: the percent sign stays and the scan goes on behind it, so the
      // closing sign may open the next name.
    }
    out += t[i++];
    if (out.size() >= kEnvironmentBufferSize) return false;
  }
  if (out.size() >= kEnvironmentBufferSize) return false;
  result = std::move(out);
  return true;
}

}  // namespace platform
