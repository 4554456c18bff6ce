// How quor shows on a terminal what a plug-in hands it (captions, groups, launch strings,
// menu entries): platform/terminal_text.h, shared with the terminal forms. The JSON output
// escapes in its own way (quor_main.cpp).
#pragma once

#include "platform/terminal_text.h"

namespace quor {

using platform::TerminalText;

}  // namespace quor
