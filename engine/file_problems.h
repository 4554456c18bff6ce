// Dictionary and thesaurus files that exist but cannot be used (no regular file, unreadable,
// damaged), told to people in a message that names the file. Each reader keeps the problem
// it told last, so a look-up that meets the same problem again says nothing: a damaged
// dictionary asked a thousand times gives one message. custom_dictionary.h and
// thesaurus_file.h report through here.
#pragma once

#include "platform/code_page.h"

namespace lexium {

enum class FileProblem {
  None,        // the file is fine (again): a later problem is told anew
  NotAFile,    // a device, FIFO or socket where a file was expected
  Unreadable,  // the file exists but cannot be read
  Damaged,     // read, but its content is not a whole file of its kind
};

// What is wrong with `path` when reading it failed: NotAFile or Unreadable.
FileProblem ReadProblem(const platform::AnsiString& path);

// `what` names the kind of file ("user dictionary"); `consequence` says what follows for
// the user ("its words are not used and it is not changed"). Shown unless `told` (the
// reader's last problem, updated here) is the same.
void ReportFileProblem(const platform::AnsiString& what, const platform::AnsiString& path,
                       FileProblem problem, const platform::AnsiString& consequence, FileProblem& told);

}  // namespace lexium
