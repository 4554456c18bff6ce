// The library's entry routine, run by the library's start-up and shut-down code with the
// reasons of the Windows loader: 1 when the process attaches, 0 when it detaches.
#pragma once

namespace quorspell {

constexpr int kDllProcessDetach = 0;
constexpr int kDllProcessAttach = 1;

int DllEntryPoint(void* instance, int reason, void* reserved);

}  // namespace quorspell
