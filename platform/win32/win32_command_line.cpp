// Windows: the arguments from the wide command line, paths back in the ANSI code page.
#include "platform/win32/windows_api.h"

#include "platform/command_line.h"

namespace platform {
namespace {

std::string Convert(UINT from, UINT to, const std::string& text) {
  if (text.empty()) return text;
  const int wide_length = ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide_length <= 0) return std::string();
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), wide.data(), wide_length);
  const int length = ::WideCharToMultiByte(to, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string r(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(to, 0, wide.data(), wide_length, r.data(), length, nullptr, nullptr);
  return r;
}

std::string WideToUtf8(const wchar_t* wide) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string r(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, r.data(), length, nullptr, nullptr);
  r.pop_back();  // the terminating zero
  return r;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> r;
  if (wide && count == argc) {
    for (int i = 0; i < count; ++i) r.push_back(WideToUtf8(wide[i]));
  } else {  // the runtime split the line otherwise: keep its split, in UTF-8
    for (int i = 0; i < argc; ++i) r.push_back(Convert(CP_ACP, CP_UTF8, argv[i]));
  }
  if (wide) ::LocalFree(wide);
  return r;
}

std::string SystemPath(const std::string& utf8) { return Convert(CP_UTF8, CP_ACP, utf8); }

}  // namespace platform
