// What the launcher stand-in needs of the operating system: loading a library and finding
// its exports, its own file, folders for the user data. host/posix/host_posix.cpp and
// host/win32/host_win32.cpp implement it; launcher.h is the launcher that uses it.
#pragma once

#include <string>

namespace quor {

// The plug-in's file name beside the launcher: libQuorSpell.so or QuorSpell.dll.
extern const char* const kDefaultPluginName;
// What the desktop's clipboard needs, as " (it needs ...)", or empty.
extern const char* const kClipboardNeeds;
// The separator of native paths.
extern const char kNativeSeparator;

// A loaded library or null with the system's reason in error.
void* OpenLibrary(const std::string& path, std::string& error);
void* LibrarySymbol(void* handle, const char* name);
void CloseLibrary(void* handle);

// The running program's file, native form; empty when unknown.
std::string ProgramPath();
// The path made absolute, or as it stands when that fails.
std::string AbsolutePath(const std::string& path);
// Creates the folder and the folders above it, readable only by the user where that means
// something.
void MakeFolders(const std::string& path);
// Makes the console, where there is one, read and show UTF-8 as quor writes it.
void UseUtf8Console();
// Asks the plug-in for its forms on the terminal instead of windows (--console-forms);
// where forms are always on the terminal, nothing.
void UseConsoleForms();
// Runs the windows the plug-in has shown (the options window) until none is shown any
// more, as the launcher's own message loop would; answers whether there were any.
bool RunShownWindows();
// The user's data folder base ($XDG_DATA_HOME, %APPDATA%), native form, without separator.
std::string UserDataBase();

}  // namespace quor
