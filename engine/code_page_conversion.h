// The two conversions every dictionary text passes through on its way into or out of a
// dictionary file: the file's code page is 0 (the engine code page itself, bytes unchanged)
// or another code page, in practice 65001 (UTF-8). See main_dictionary.h and
// custom_dictionary.h for the files that use them.
#pragma once

#include <cstddef>

#include "platform/code_page.h"

namespace lexium {

using platform::AnsiString;

constexpr int kCodePageAnsi = 0;
constexpr int kCodePageUtf8 = 65001;

// Writes the text in the code page into buffer (size at least 2) with a terminating zero;
// answers the bytes written without the zero. A text that does not fit in size - 1 bytes
// in a code page other than 0 gives 0 and the empty text.
int TextToCodePage(int code_page, char* buffer, std::size_t size, const AnsiString& text);
// The zero-terminated bytes in the code page as a text of the engine code page.
AnsiString CodePageToText(int code_page, const char* bytes);

}  // namespace lexium
