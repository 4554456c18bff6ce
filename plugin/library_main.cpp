#include "plugin/library_main.h"

#include "platform/application.h"
#include "plugin/adv_config_form.h"
#include "plugin/plugin_state.h"

namespace quorspell {

int DllEntryPoint(void*, int reason, void*) {
  try {
    if (reason == kDllProcessAttach && !AdvConfigForm)
      AdvConfigForm = new TAdvConfigForm(platform::Application());
  } catch (...) {
    // No window means no results; the launcher still gets its answer.
  }
  return 1;
}

}  // namespace quorspell
