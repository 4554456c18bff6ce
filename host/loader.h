// Loads a plug-in library at run time as the Quor launcher does and looks up its exports
// by name. See launcher.h for the launcher stand-in that talks to it.
#pragma once

#include <string>

#include "plugin/plugin_api.h"

namespace quor {

struct PluginExports {
  TPluginFunc_DoInit DoInit = nullptr;
  TPluginFunc_NoArgs DoShutDown = nullptr;
  TPluginFunc_GetStrVal GetStrVal = nullptr;
  TPluginFunc_SetStrVal SetStrVal = nullptr;
  TPluginFunc_SupportCheck SupportCheck = nullptr;
  TPluginFunc_NoArgs DoAdvConfig = nullptr;
  TPluginFunc_NoArgs DoShowReadMe = nullptr;
  TPluginFunc_IntArg SetState = nullptr;
  TPluginFunc_Inform_SearchBeginsV2 Inform_SearchBeginsV2 = nullptr;
  TPluginFunc_NoArgs Inform_RegexSearchMatchV2 = nullptr;
  TPluginFunc_NoArgsNoResult Inform_SearchEnds = nullptr;
  TPluginFunc_NoArgsNoResult Inform_WindowIsHiding = nullptr;
  TPluginFunc_NoArgsNoResult Inform_WindowIsUnHiding = nullptr;
  TPluginFunc_IntArg Ask_WantFeature = nullptr;
  TPluginFunc_NoArgs Ask_SearchState = nullptr;
  TPluginFunc_NoArgs Ask_IsAnyResultAvailable = nullptr;
  TPluginFunc_NoArgs Ask_HowManyItemResultsAreReady = nullptr;
  TPluginFunc_IntArg Request_LockResults = nullptr;
  TPluginFunc_Request_ItemResultByIndex Request_ItemResultByIndex = nullptr;
  TPluginFunc_Request_TextResultCharp Request_TextResultCharp = nullptr;
  TPluginFunc_Allow_ProcessTriggerV2 Allow_ProcessTriggerV2 = nullptr;
  TPluginFunc_NoArgs Do_AdjustResultScore = nullptr;
  TPluginFunc_NoArgs ReceiveKey = nullptr;
  TPluginFunc_NoArgs IdleTime = nullptr;
  void* AdvConfigForm = nullptr;  // the data export "_AdvConfigForm"
};

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary() { Unload(); }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Loads the library and every export; false with error() saying what is missing.
  bool Load(const std::string& path);
  // Unloads the library; its detach code runs now, not at process exit.
  void Unload();
  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  const PluginExports& exports() const { return exports_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
  PluginExports exports_;
};

}  // namespace quor
