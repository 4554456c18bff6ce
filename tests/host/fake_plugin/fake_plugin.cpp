// A library that speaks only part of the launcher's conversation, for the loader's errors.
#include "plugin/plugin_api.h"

QS_PLUGIN_EXPORT int _PluginFunc_SupportCheck(const char*, int) {
  return 1;
}
QS_PLUGIN_EXPORT int _PluginFunc_DoInit() { return 1; }
