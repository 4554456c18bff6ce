#include "engine/file_problems.h"

#include "platform/file_services.h"
#include "platform/message_box.h"
#include "platform/user_path.h"

namespace lexium {

using platform::AnsiString;

namespace {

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

}  // namespace

FileProblem ReadProblem(const AnsiString& path) {
  return platform::Files().IsSpecialFile(path) ? FileProblem::NotAFile : FileProblem::Unreadable;
}

void ReportFileProblem(const AnsiString& what, const AnsiString& path, FileProblem problem,
                       const AnsiString& consequence, FileProblem& told) {
  if (told == problem) return;
  told = problem;
  if (problem != FileProblem::None) platform::ShowMessage(FileProblemText(what, path, problem, consequence));
}

}  // namespace lexium
