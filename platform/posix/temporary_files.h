// Linux: the temporary files a save writes beside the file it replaces, named as
// temporary_names.h says. Both ways of saving (posix_file_services.cpp, and the
// write-back of edited files in posix_file_write_back.cpp) make them here and, before
// each save, remove the ones saves of the same file left when they were killed.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// A new temporary file beside `native`, open for writing and locked (flock) by this
// process; -1 (errno set) when none can be made.
int CreateTemporaryBeside(const std::string& native, mode_t mode, std::string& temp);

// Removes the temporary files of `native` whose writer is gone and that nobody holds (one
// of the older form, without a pid, once it has been left alone for a while).
void RemoveStaleTemporaries(const std::string& native);

}  // namespace platform
