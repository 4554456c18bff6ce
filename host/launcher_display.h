// How quor shows on a terminal what a plug-in hands it (captions, groups, launch strings,
// menu entries): text of the engine code page turned into UTF-8, with control characters
// written visibly, so that a plug-in's text cannot move the cursor or change the
// terminal's state. The JSON output escapes in its own way (quor_main.cpp).
#pragma once

#include <string>

namespace quor {

// "\x1B" for ESC, "\t", "\n" and "\r" for those; the C1 controls that the code page's
// undefined bytes stand for as "\x81" etc. With `keep_line_breaks` a multi-line text (the
// about text) keeps its line ends and tabs.
std::string TerminalText(const std::string& ansi, bool keep_line_breaks = false);

}  // namespace quor
