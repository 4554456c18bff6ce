// Windows: the temporary files saves write beside the file they replace (named as
// temporary_names.h says), removed before each save once a killed save left them. Both
// ways of saving use it: win32_file_services.cpp and win32_file_write_back.cpp.
#pragma once

#include <string>

namespace platform {

// Removes the temporary files of `path` whose writer is gone (or, for the older form
// without a pid, that were left alone for a while). A save still writing holds its file
// open without sharing, so the delete cannot take it from under it.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace platform
