// Text of the engine code page shown on a terminal: turned into UTF-8, with control
// characters written visibly, so that a text cannot move the cursor, clear the screen or
// change the terminal's title. quor shows what a plug-in hands it this way, the terminal
// forms the texts of their controls.
#pragma once

#include <string>

namespace platform {

// "\x1B" for ESC, "\t", "\n" and "\r" for those; the C1 controls that the code page's
// undefined bytes stand for as "\x81" etc. With `keep_line_breaks` a multi-line text (the
// about text) keeps its line ends and tabs.
std::string TerminalText(const std::string& ansi, bool keep_line_breaks = false);

}  // namespace platform
