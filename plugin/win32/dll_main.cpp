// QuorSpell.dll's entry: the C++ start-up has set up every static object before the
// loader calls DllMain, which hands the reasons (1 attach, 0 detach) to DllEntryPoint.
// Unloading frees the application object with the options window it owns.
#include "platform/win32/windows_api.h"
#include "plugin/library_main.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  const int answer = quorspell::DllEntryPoint(instance, static_cast<int>(reason), reserved);
  if (reason == DLL_PROCESS_DETACH) quorspell::ReleaseApplication();
  return answer;
}
