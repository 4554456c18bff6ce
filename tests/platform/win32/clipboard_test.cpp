// The Windows clipboard as the plug-in uses it: plain 8-bit text of the system's code page,
// which the system offers to Unicode programs too, and reads back.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/shell.h"

namespace {

std::u16string SystemUnicodeText() {
  std::u16string r;
  if (!::OpenClipboard(nullptr)) return r;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(::GlobalLock(data))) {
      r = p;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return r;
}

TEST(Win32Clipboard, CopiesAsPlainTextAndReadsItBack) {
  platform::IClipboard& clipboard = platform::NativeClipboard();
  const platform::AnsiString word = platform::Utf8ToAnsi("caf\xC3\xA9");
  ASSERT_TRUE(clipboard.SetText(word));
  ::OpenClipboard(nullptr);
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
  ::CloseClipboard();
  platform::AnsiString held;
  ASSERT_TRUE(clipboard.GetText(held));
  EXPECT_EQ(held, word);
  EXPECT_EQ(SystemUnicodeText(), platform::AnsiToUtf16(word));
}

}  // namespace
