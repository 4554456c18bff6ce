#include "engine/file_problems.h"

#include <map>

#include "platform/file_services.h"
#include "platform/message_box.h"
#include "platform/user_path.h"

namespace lexium {

using platform::AnsiString;

FileProblem ReadProblem(const AnsiString& path) {
  return platform::Files().IsSpecialFile(path) ? FileProblem::NotAFile : FileProblem::Unreadable;
}

AnsiString FileProblemText(const AnsiString& what, const AnsiString& path, FileProblem problem,
                           const AnsiString& consequence) {
  const char* why = nullptr;
  switch (problem) {
    case FileProblem::None: return AnsiString();
    case FileProblem::NotAFile: why = " is not a regular file (a device, pipe or socket)"; break;
    case FileProblem::Unreadable: why = " cannot be read"; break;
    case FileProblem::Damaged: why = " is damaged"; break;
  }
  return "Error: the " + what + " " + platform::UserPath(path) + why + "; " + consequence + ".";
}

void ReportFileProblem(const AnsiString& what, const AnsiString& path, FileProblem problem,
                       const AnsiString& consequence) {
  // The last problem told per file, for the life of the process: never destroyed, since
  // dictionaries are still saved (and may meet a problem) while statics are torn down.
  static auto* const told = new std::map<AnsiString, FileProblem>;
  FileProblem& last = (*told)[path];
  if (last == problem) return;
  last = problem;
  if (problem != FileProblem::None) platform::ShowMessage(FileProblemText(what, path, problem, consequence));
}

}  // namespace lexium
