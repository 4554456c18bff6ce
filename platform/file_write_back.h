// Writing back a file a person edits, as editors do: the file a symbolic link names is the
// one written, a file with several hard links is rewritten in place (after its backup is
// safe) so that every name keeps it, a new file takes the mode, owner and group of the one
// it replaces, and a file another program changed since it was read can be told apart.
// Paths are in the operating system's form (as a command line gives them).
// posix/posix_file_write_back.cpp and win32/win32_file_write_back.cpp implement it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What tells one state of a file from another, and what a replacement must keep.
struct FileState {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // last write, in nanoseconds since the epoch
  std::uint32_t links = 1;
  std::uint32_t mode = 0;        // permission bits
  std::uint32_t owner = 0, group = 0;
  bool read_only = false;        // its mode (or the system) says it is not to be written
  bool owner_settable = true;    // a new file of this process can be given the file's owner
};

// Symbolic links followed to the file they name; false with a reason when a link is
// broken or loops.
bool ResolveLinks(const std::string& path, std::string& resolved, std::string& why);
// False when the path names nothing; `folder` is set when it names a folder.
bool GetFileState(const std::string& path, FileState& state, bool& folder);
// The same file in the same state: same identity, size and time of last write.
bool SameFileState(const FileState& a, const FileState& b);

// Whether a new file can be made in the folder of `path` (tried, then removed).
bool CanCreateBeside(const std::string& path, std::string& why);
// Whether the existing file can be opened for writing (nothing is changed).
bool CanWriteInPlace(const std::string& path, std::string& why);

// Writes `data` to `path` through a temporary file beside it renamed over it; the new file
// has the mode, owner and group of `like` (the owner where the process may set it).
// False with a reason, the old file whole, on any failure.
bool ReplaceFileLike(const std::string& path, const std::string& data, const FileState& like,
                     std::string& why);
// Writes a new file that must not exist yet, with the mode, owner and group of `like`.
bool CreateFileLike(const std::string& path, const std::string& data, const FileState& like,
                    std::string& why);
// Writes `data` over the existing file's content (its name, links, mode and owner stay).
// Meant for after a backup is safe: a failure may leave the file part written.
bool RewriteInPlace(const std::string& path, const std::string& data, std::string& why);

}  // namespace platform
