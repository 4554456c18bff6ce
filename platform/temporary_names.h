// The names of the temporary files a whole-file save writes beside its target before it
// renames them over it: "<file>.~<pid>-<n>.tmp". The writer's process id lets a later save
// tell the files of a save that was killed from those of one still running (the file
// services of each platform remove the first kind).
#pragma once

#include <string>

namespace platform {

std::string TemporaryName(const std::string& file, unsigned long pid, unsigned n);

// Whether `name` (without folder) is a temporary file of `base` (without folder); `pid` is
// its writer's, or 0 for the form "<file>.~<n>.tmp" that older saves used.
bool ParseTemporaryName(const std::string& name, const std::string& base, unsigned long& pid);

// The age after which a temporary file of the older form, without a pid, counts as left
// behind when nobody holds it open.
inline constexpr long kOldTemporaryAgeSeconds = 600;

}  // namespace platform
