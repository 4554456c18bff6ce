// The file qcheck checks, from its reading to its writing back, so that nothing is lost:
// a link is followed to the file it names, the original is kept as FILE.bak (mode, owner
// and group kept) before the new text goes in, a file with several hard links (or one whose
// owner a new file could not keep) is rewritten in place, and a file another program
// changed during the check, or one that is read-only, is left alone while the checked text
// goes beside it.
#pragma once

#include <string>

#include "platform/file_write_back.h"

namespace qcheck {

class TextFile {
 public:
  // Reads the file the name leads to; false with a message for people.
  bool Open(const std::string& path, std::string& why);
  const std::string& Bytes() const { return bytes_; }

  // What is known before the work: false with the reason when no result could be kept
  // (nothing should be checked then); `note` tells of a result that will not go into the
  // file itself (a read-only file).
  bool CanKeepResult(std::string& why, std::string& note);

  // Writes the checked text back, or beside the file when it must stay as it is; the
  // messages say which file holds what. False when the text is not where it was meant to go.
  bool WriteBack(const std::string& checked, std::string& message);

 private:
  bool UnchangedSinceRead(std::string& why);
  bool PutBeside(const std::string& checked, std::string& written, std::string& why);

  std::string path_;      // as given
  std::string real_;      // the file it names
  std::string bytes_;
  platform::FileState state_;
  bool in_place_ = false;
  bool beside_ = false;   // read-only: the result goes beside it
};

// Beside a file, the name of a text that could not go into it: FILE.qcheck-checked, or
// with a number when that name is taken.
std::string CheckedName(const std::string& real, int attempt);

}  // namespace qcheck
