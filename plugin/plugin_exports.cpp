// placeholder until the exports land
extern "C" int _PluginFunc_SupportCheck(const char*, int) { return 0; }
