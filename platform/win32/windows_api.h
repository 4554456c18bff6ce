// The one way into windows.h: only platform/win32/*.cpp (and the Windows files of host/
// and plugin/) include it, and only through this header. It takes back the macros that
// would rename the system's own members (DeleteFile, CopyFile, GetEnvironmentVariable,
// ...) and the root key constants that clash with platform/registry.h, so the platform
// headers may be included after it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <shlobj.h>

#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef ExpandEnvironmentStrings
#undef GetEnvironmentVariable
#undef GetUserName
#undef GetModuleFileName
#undef MessageBox
#undef MoveFile
#undef RemoveDirectory
#undef ReplaceFile
#undef ShellExecute

// The shell folder numbers; platform/system_services.h names the ones the system asks for.
#undef CSIDL_PERSONAL
#undef CSIDL_APPDATA
#undef CSIDL_COMMON_APPDATA
#undef CSIDL_COMMON_DOCUMENTS

// The system's root keys; platform::HKEY_CURRENT_USER is the store's own number.
#undef HKEY_CURRENT_USER
#undef HKEY_LOCAL_MACHINE
namespace platform::win32 {
inline ::HKEY CurrentUserRoot() { return reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(0x80000001u)); }
inline ::HKEY LocalMachineRoot() { return reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(0x80000002u)); }
}  // namespace platform::win32
