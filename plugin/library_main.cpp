#include "plugin/library_main.h"

#include <cstdlib>

#include "platform/application.h"
#include "platform/file_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/system_services.h"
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

void ReleaseApplication() {
  try {
    platform::DestroyApplication();
  } catch (...) {
  }
  AdvConfigForm = nullptr;
}

void ReleaseApplicationAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Exit handlers run in reverse order: the services made on first use are made now, so
  // they are still there when the handler runs (the loader's detach would come too late).
  platform::Files();
  platform::System();
  platform::MessageBoxes();
  platform::FormBackend();
  platform::Shell();
  platform::Clipboard();
  std::atexit([] { ReleaseApplication(); });
}

}  // namespace quorspell
