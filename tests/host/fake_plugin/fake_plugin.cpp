// A library that speaks only part of the launcher's conversation, for the loader's errors.
extern "C" __attribute__((visibility("default"))) int _PluginFunc_SupportCheck(const char*, int) {
  return 1;
}
extern "C" __attribute__((visibility("default"))) int _PluginFunc_DoInit() { return 1; }
