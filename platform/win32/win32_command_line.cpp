// Windows: the arguments from the wide command line, paths back in the ANSI code page.
#include "platform/win32/windows_api.h"

#include "platform/command_line.h"

namespace platform {
namespace {

// The first call only measures, the second fills. The size is passed, so no terminating null is
// counted, and an empty text ends at the length check.
std::wstring ToWide(UINT code_page, const std::string& text) {
  const int length = ::MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string FromWide(UINT code_page, const std::wstring& wide) {
  const int length = ::WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string r(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), r.data(), length, nullptr, nullptr);
  return r;
}

}  // namespace

// The arguments are split anew from the wide command line, so characters the ANSI code page lacks
// survive. That split is used only if it gives as many arguments as the runtime's.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> r;
  if (wide && count == argc) {
    for (int i = 0; i < count; ++i) r.push_back(FromWide(CP_UTF8, wide[i]));
  } else {  // the runtime split the line otherwise: keep its split, in UTF-8
    for (int i = 0; i < argc; ++i) r.push_back(FromWide(CP_UTF8, ToWide(CP_ACP, argv[i])));
  }
  // The array and its strings are one block, freed by this one call after the last string is
  // converted.
  if (wide) ::LocalFree(wide);
  return r;
}

// Goes through UTF-16, as the system converts between two byte code pages only that way.
std::string SystemPath(const std::string& utf8) { return FromWide(CP_ACP, ToWide(CP_UTF8, utf8)); }

}  // namespace platform
