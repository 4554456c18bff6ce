// Windows: the folder picker is the shell's folder browser, where forms are windows.
#include "platform/win32/windows_api.h"

#include "platform/forms.h"
#include "platform/win32/win32_forms.h"

namespace platform {
namespace {

int CALLBACK FolderDialogEvent(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  // The title goes on the title bar too, where a person and a test look for it.
  if (msg == BFFM_INITIALIZED) ::SetWindowTextA(hwnd, reinterpret_cast<const char*>(data));
  return 0;
}

}  // namespace

bool SystemFolderDialog(const AnsiString& title, AnsiString& chosen) {
  chosen.clear();
  if (&FormBackend() != &win32::WindowFormBackend()) return false;
  if (!win32::DisplayAvailable()) return true;
  BROWSEINFOA info{};
  info.hwndOwner = ::GetActiveWindow();
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = FolderDialogEvent;
  info.lParam = reinterpret_cast<LPARAM>(title.c_str());
  LPITEMIDLIST item = ::SHBrowseForFolderA(&info);
  if (!item) return true;
  char path[MAX_PATH + 1] = {};
  if (::SHGetPathFromIDListA(item, path)) chosen = path;
  ::CoTaskMemFree(item);
  return true;
}

}  // namespace platform
