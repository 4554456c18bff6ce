/*
 * Compares two file states by identity, size and write time, ignoring mode and owner.
 */
#include "platform/file_write_back.h"

namespace platform {

bool SameFileState(const FileState& a, const FileState& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified_ns == b.modified_ns;
}

}  // namespace platform
