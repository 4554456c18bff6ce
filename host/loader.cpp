/*
 * Opens a plug-in library and fills a table of its exports, all or nothing: handle_ is set only
 * once every name has been found, so while loaded() is true no pointer in the table is null. Load
 * first drops the library held before, and a failed Load leaves the table empty and the reason in
 * error_.
 */
#include "host/loader.h"

#include "host/host_os.h"

namespace quor {

bool PluginLibrary::Load(const std::string& path) {
  Unload();
  error_.clear();
  std::string why;
  void* handle = OpenLibrary(path, why);
  if (!handle) {
    error_ = "cannot load plug-in " + path + ": " + why;
    return false;
  }
  std::string missing;
  // Goes on past a name it cannot find, so that the error lists them all. The slot's own type
  // decides the cast, and the field name makes the export name: DoInit looks up
  // "_PluginFunc_DoInit".
  auto find = [&](auto& slot, const char* name) {
    void* symbol = LibrarySymbol(handle, name);
    if (!symbol) missing += missing.empty() ? name : std::string(", ") + name;
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
  };
#define QUOR_EXPORT(name) find(exports_.name, "_PluginFunc_" #name)
  QUOR_EXPORT(DoInit);
  QUOR_EXPORT(DoShutDown);
  QUOR_EXPORT(GetStrVal);
  QUOR_EXPORT(SetStrVal);
  QUOR_EXPORT(SupportCheck);
  QUOR_EXPORT(DoAdvConfig);
  QUOR_EXPORT(DoShowReadMe);
  QUOR_EXPORT(SetState);
  QUOR_EXPORT(Inform_SearchBeginsV2);
  QUOR_EXPORT(Inform_RegexSearchMatchV2);
  QUOR_EXPORT(Inform_SearchEnds);
  QUOR_EXPORT(Inform_WindowIsHiding);
  QUOR_EXPORT(Inform_WindowIsUnHiding);
  QUOR_EXPORT(Ask_WantFeature);
  QUOR_EXPORT(Ask_SearchState);
  QUOR_EXPORT(Ask_IsAnyResultAvailable);
  QUOR_EXPORT(Ask_HowManyItemResultsAreReady);
  QUOR_EXPORT(Request_LockResults);
  QUOR_EXPORT(Request_ItemResultByIndex);
  QUOR_EXPORT(Request_TextResultCharp);
  QUOR_EXPORT(Allow_ProcessTriggerV2);
  QUOR_EXPORT(Do_AdjustResultScore);
  QUOR_EXPORT(ReceiveKey);
  QUOR_EXPORT(IdleTime);
#undef QUOR_EXPORT
  exports_.AdvConfigForm = LibrarySymbol(handle, "_AdvConfigForm");
  if (!exports_.AdvConfigForm) missing += missing.empty() ? "_AdvConfigForm" : ", _AdvConfigForm";
  if (!missing.empty()) {
    error_ = "plug-in " + path + " lacks the export(s) " + missing;
    // handle_ is not set yet, so Unload would do nothing; the library is closed here directly.
    CloseLibrary(handle);
    exports_ = PluginExports{};
    return false;
  }
  handle_ = handle;
  path_ = path;
  return true;
}

void PluginLibrary::Unload() {
  if (!handle_) return;
  CloseLibrary(handle_);
  handle_ = nullptr;
  exports_ = PluginExports{};
}

}  // namespace quor
