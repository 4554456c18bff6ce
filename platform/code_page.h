// The engine code page: every word the engine and the thesaurus hold is a string of bytes
// of this single-byte code page: Windows-1252 on Linux, the system's ANSI code page on
// Windows (code_page_tables.h). Case mapping, the alphanumeric test and conversions to
// Unicode all go through its tables, never through the C locale.
// See string_list.h for the string list built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Bytes of the engine code page; the reference-counted string of the class library.
using AnsiString = std::string;

// Case mapping of one byte (CharUpperA / CharLowerA on one character).
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
// Whole-string case mapping (CharUpperBuffA / CharLowerBuffA).
AnsiString AnsiUpperCase(std::string_view s);
AnsiString AnsiLowerCase(std::string_view s);
void CharLowerBuffA(char* buffer, std::size_t length);
void CharUpperBuffA(char* buffer, std::size_t length);

bool IsCharAlphaA(char c);
bool IsCharAlphaNumericA(char c);
bool IsCharUpperA(char c);
bool IsCharLowerA(char c);

// Case-ignoring comparison under the code page's lower-case mapping: <0, 0, >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// The text without the bytes 0 to 32 (blanks and control characters) at either end.
std::string_view TrimControlChars(std::string_view s);
// Exact, byte-for-byte comparison as unsigned bytes.
int AnsiCompareStr(std::string_view a, std::string_view b);

// Unicode conversions. A code point the code page cannot hold becomes '?'.
char16_t AnsiCharToUtf16(char c);
std::u16string AnsiToUtf16(std::string_view s);
AnsiString Utf16ToAnsi(std::u16string_view s);
std::string AnsiToUtf8(std::string_view s);
// Malformed UTF-8 sequences become '?' one byte at a time; never reads past the input.
AnsiString Utf8ToAnsi(std::string_view s);
// True when s is well-formed UTF-8 that the code page holds whole (no '?' from Utf8ToAnsi).
bool Utf8FitsAnsi(std::string_view s);
// The code point of the UTF-8 sequence at s[at]; its length, or 0 when it is malformed
// (cut short, overlong, a surrogate or beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view s, std::size_t at, char32_t& cp);
// Code point to the code page byte; false when it has none.
bool UnicodeToAnsiChar(char32_t cp, char& out);

}  // namespace platform
