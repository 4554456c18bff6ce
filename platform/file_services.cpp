#include "platform/file_services.h"

namespace platform {
namespace {
IFileServices* g_services = nullptr;
}

IFileServices& Files() { return g_services ? *g_services : NativeFileServices(); }
void SetFileServices(IFileServices* services) { g_services = services; }

}  // namespace platform
