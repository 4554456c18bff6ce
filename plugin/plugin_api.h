// The conversation between the Quor launcher and a plug-in library: the launcher's three
// callbacks and the exports it looks up by name. The plug-in defines the exports
// (plugin_exports.cpp); the launcher stand-in (host/) loads them by name at run time.
//
// Calling convention: every export and callback is a plain C function in the compiler's
// default convention, cdecl on 32-bit Windows (the caller removes the arguments); nothing
// else is agreed with the launcher, so none is named here. The exports keep their names
// undecorated.
#pragma once

#include <cstdint>

// Marks a definition as one of the library's exports.
#ifdef _WIN32
#define QS_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define QS_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

extern "C" {

// (launcher id, key, buffer of 260 bytes, 259): writes a zero-terminated value or nothing.
typedef int (*THostGetStrValCallback)(int host_id, const char* key, char* buffer, int max_length);
// (launcher id, command, value).
typedef int (*THostSetStrValCallback)(int host_id, const char* command, const char* value);
// (launcher id, item count, search state).
typedef int (*TNotifySearchCallback)(int host_id, int item_count, int search_state);

typedef int (*TPluginFunc_DoInit)(const char* path, int host_id, void* unused3, void* unused4,
                                  THostGetStrValCallback get, THostSetStrValCallback set);
typedef int (*TPluginFunc_NoArgs)();
typedef void (*TPluginFunc_NoArgsNoResult)();
typedef int (*TPluginFunc_GetStrVal)(const char* key, char* destination, int capacity);
typedef int (*TPluginFunc_SetStrVal)(const char* key, void* value);
typedef int (*TPluginFunc_SupportCheck)(const char* interface_name, int unused);
typedef int (*TPluginFunc_IntArg)(int value);
typedef int (*TPluginFunc_Inform_SearchBeginsV2)(const char* query, const char* search_text,
                                                 int unused3, int unused4, int unused5);
typedef int (*TPluginFunc_Request_ItemResultByIndex)(int index, char* launch, char* caption,
                                                     char* group, char* icon_file, int* index_out,
                                                     int max_length, int* zero_out, int* score,
                                                     int* entry_type);
typedef int (*TPluginFunc_Request_TextResultCharp)(char** text);
typedef int (*TPluginFunc_Allow_ProcessTriggerV2)(const char* launch, void* unused2, void* unused3,
                                                  int compare4, int compare5, void* unused6,
                                                  void* unused7, void* unused8, void* unused9,
                                                  int mode);
}
