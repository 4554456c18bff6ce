// Only in the shared library: the loader's attach and detach drive the entry routine, and
// unloading frees the application object with the options window it owns.
#include "platform/application.h"
#include "plugin/library_main.h"
#include "plugin/plugin_state.h"

namespace {

__attribute__((constructor)) void LibraryAttach() {
  quorspell::DllEntryPoint(nullptr, quorspell::kDllProcessAttach, nullptr);
}

__attribute__((destructor)) void LibraryDetach() {
  quorspell::DllEntryPoint(nullptr, quorspell::kDllProcessDetach, nullptr);
  quorspell::ReleaseApplication();
}

}  // namespace
