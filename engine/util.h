// The engine's shared utilities: macros in path and name settings ("%AppDir%\Spell.cfg"),
// the file-system routines the dictionaries and the configuration store use, the version
// text and small integer helpers. event_list.h holds the listener lists; the operating
// system is reached through platform/system_services.h and platform/file_services.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/code_page.h"

namespace lexium {

using platform::AnsiString;

// Whether any byte of Text is 0x80 or above, eight bytes at a time: plain ASCII is the same in
// the engine code page and in every code page a dictionary file declares.
inline bool HasHighByte(std::string_view text) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n < 4) {
    unsigned char high = 0;
    for (std::size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    return high >= 0x80;
  }
  if (n < 8) {  // two four-byte reads that may overlap
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    return ((a | b) & 0x80808080u) != 0;
  }
  std::uint64_t chunk;
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&chunk, p + i, 8);
    if (chunk & kHigh) return true;
  }
  std::memcpy(&chunk, p + n - 8, 8);  // the last eight, overlapping the ones read
  return (chunk & kHigh) != 0;
}

// Marks the bytes below count (a multiple of eight) that from marks, eight at a time.
inline void AddMarks(std::array<bool, 256>& into, const std::array<bool, 256>& from, std::size_t count = 256) {
  for (std::size_t i = 0; i < count; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, into.data() + i, 8);
    std::memcpy(&b, from.data() + i, 8);
    a |= b;
    std::memcpy(into.data() + i, &a, 8);
  }
}

// The first occurrence of token in text replaced by value; the value is not searched again.
AnsiString ReplaceMacroOnce(const AnsiString& token, const AnsiString& value, const AnsiString& text);
// "%ModuleName%", "%AppName%", "%UserName%".
AnsiString ExpandNameMacros(const AnsiString& text);
// "%ModuleDir%", "%AppDir%", "%AppData%", "%CommonDocuments%", "%CommonAppData%",
// "%MyDocuments%", then environment variables.
AnsiString ExpandFolderMacros(const AnsiString& text);
// The name macros, then the folder macros. Each macro is replaced once, at its first place.
AnsiString ExpandMacros(const AnsiString& text);

// Full path of this library.
AnsiString ModuleFileName();
// A shell folder (platform::CSIDL_APPDATA ...) without trailing backslash; empty when
// the system has none.
AnsiString SpecialFolderPath(std::int32_t folder);
AnsiString StripTrailingDelimiter(const AnsiString& text);

// Creates the folder and its missing parents, outermost first; failures are ignored.
void ForceFolders(const AnsiString& folder);
// Whether the file can be opened for writing. A missing file is created for the test and,
// with probe, removed again; a file that existed before is never removed or changed.
bool CanCreateFile(const AnsiString& file_name, bool probe);
// Moves the file to the recycle bin; true only when it has left its place.
bool RecycleFile(const AnsiString& file_name, bool confirm);

std::int32_t MinOf(std::int32_t a, std::int32_t b);
std::int32_t MaxOf(std::int32_t a, std::int32_t b);

// The version both components report: "4.10.2063 Pro".
AnsiString VersionText();
// Called at the end of both component constructors; it has nothing to do.
void ComponentCreatedHook();

}  // namespace lexium
