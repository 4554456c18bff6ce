/*
 * Keeps one root component in a global pointer, made on first use and null again after
 * destruction.
 */
#include "platform/application.h"

namespace platform {
namespace {
TComponent* g_application = nullptr;
}

TComponent* Application() {
  if (!g_application) g_application = new TComponent(nullptr);
  return g_application;
}

void DestroyApplication() { FreeComponent(g_application); }

}  // namespace platform
