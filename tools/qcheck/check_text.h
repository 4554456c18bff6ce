// qcheck's text files: UTF-8 on disk, the engine code page with CR LF line breaks in the
// edit control the check walks. Each line break keeps its kind (LF or CR LF) and a
// byte-order mark comes back, so that a file the user changed nowhere is written back
// byte for byte.
#pragma once

#include <string>
#include <vector>

#include "platform/code_page.h"

namespace qcheck {

struct TextForm {
  bool byte_order_mark = false;
  std::vector<bool> crlf;  // per line break, in order
};

// The file's bytes as the engine's text; false with a message saying where, when the file
// is no UTF-8 text or holds a character the engine code page cannot hold.
bool DecodeText(const std::string& bytes, platform::AnsiString& text, TextForm& form,
                std::string& error);
// The same, the file's bytes turned into the text in their own buffer (no second copy of a
// large file); on failure the buffer holds the bytes still.
bool DecodeTextInPlace(std::string& buffer, TextForm& form, std::string& error);
// The engine's text as UTF-8 bytes; line breaks beyond those read take the kind of most.
std::string EncodeText(const platform::AnsiString& text, const TextForm& form);

}  // namespace qcheck
