/*
 * Chooses between an installed shell or clipboard and the system's own on each call; installed
 * objects are borrowed, never deleted.
 */
#include "platform/shell.h"

namespace platform {
namespace {
IShell* g_shell = nullptr;
IClipboard* g_clipboard = nullptr;
}  // namespace

IShell& Shell() { return g_shell ? *g_shell : NativeShell(); }
void SetShell(IShell* shell) { g_shell = shell; }
IClipboard& Clipboard() { return g_clipboard ? *g_clipboard : NativeClipboard(); }
void SetClipboard(IClipboard* clipboard) { g_clipboard = clipboard; }

}  // namespace platform
