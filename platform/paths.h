// Paths inside the system have the Windows form, with backslashes ("dict\Kadom.adt").
// Only the file layer (file_services.h) turns them into the operating system's form.
#pragma once

#include <string_view>

#include "platform/code_page.h"

namespace platform {

// "a\b\c.txt" -> "a\b\" (empty without a backslash or colon).
AnsiString ExtractFilePath(std::string_view path);
// "a\b\c.txt" -> "a\b".
AnsiString ExtractFileDir(std::string_view path);
// "a\b\c.txt" -> "c.txt".
AnsiString ExtractFileName(std::string_view path);
// "a\b\c.txt" -> ".txt" (empty without an extension in the name).
AnsiString ExtractFileExt(std::string_view path);
AnsiString ChangeFileExt(std::string_view path, std::string_view ext);
AnsiString IncludeTrailingBackslash(std::string_view path);
AnsiString ExcludeTrailingBackslash(std::string_view path);
// Windows-style mask with '*' and '?', compared without case.
bool MatchesMask(std::string_view name, std::string_view mask);

// Between the system's form and the operating system's (posix/posix_paths.cpp,
// win32/win32_paths.cpp); a slash coming in becomes a backslash everywhere.
// On Linux the names cross as UTF-8; a name the code page cannot hold gets '?'s, so ask
// NativePathFits first where such a name can come in.
std::string ToNativePath(std::string_view path);
AnsiString FromNativePath(std::string_view native);
bool NativePathFits(std::string_view native);
// A path typed in either form ("/home/me/dict" or "C:\\dict"), with backslashes.
AnsiString TypedPath(std::string_view typed);
// The process's working folder, without a trailing backslash.
AnsiString CurrentFolder();
// The folder absolute (from the working folder) with "." and ".." parts and doubled or
// trailing backslashes gone; a path that begins with a macro ('%') stays as it is.
AnsiString NormalisedFolder(std::string_view path);

}  // namespace platform
