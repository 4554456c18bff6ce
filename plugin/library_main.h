// The library's entry routine, run by the library's start-up and shut-down code with the
// reasons of the Windows loader: 1 when the process attaches, 0 when it detaches.
#pragma once

namespace quorspell {

constexpr int kDllProcessDetach = 0;
constexpr int kDllProcessAttach = 1;

int DllEntryPoint(void* instance, int reason, void* reserved);

// Frees the application object with the options window and its engines (which save what
// they keep as they go); later calls find nothing to free.
void ReleaseApplication();
// Makes a process exit that never unloads the library run ReleaseApplication ahead of the
// static state it saves through; needs that state to be in place, so DoInit calls it.
void ReleaseApplicationAtExit();

}  // namespace quorspell
