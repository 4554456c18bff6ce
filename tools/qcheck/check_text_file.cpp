/*
 * Guards a text file from the moment it is read until its corrected text is saved. Open records
 * the file's state and bytes, CanKeepResult settles before the check how the result can be stored,
 * and WriteBack stores it; they are to be called in that order, since each relies on members the
 * earlier ones set. If the file has changed meanwhile or cannot be written, the result goes to a
 * new file beside it. Otherwise a .bak copy of the bytes read is written before the file itself.
 */
#include "tools/qcheck/check_text_file.h"

#include <fstream>
#include <iterator>

namespace qcheck {
namespace {

bool ReadBytes(const std::string& native, std::string& bytes, std::string& why) {
  std::ifstream in(native, std::ios::binary);
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    why = "the file cannot be read";
    return false;
  }
  return true;
}

}  // namespace

// For "a.txt", attempt 0 gives "a.txt.qcheck-checked" and attempt 1 gives
// "a.txt.qcheck-checked-2".
std::string CheckedName(const std::string& real, int attempt) {
  std::string name = real + ".qcheck-checked";
  if (attempt > 0) {
    name += '-';
    name += std::to_string(attempt + 1);
  }
  return name;
}

bool TextFile::Open(const std::string& path, std::string& why) {
  path_ = path;
  bool folder = false;
  if (!platform::GetFileState(path, state_, folder)) {
    // When the links resolve, the missing file itself is the reason; when they do not, the reason
    // ResolveLinks gave is kept.
    if (platform::ResolveLinks(path, real_, why)) why = "no such file";
    return false;
  }
  if (folder) {
    why = "it is a folder, not a file";
    return false;
  }
  if (!platform::ResolveLinks(path, real_, why)) return false;
  if (!ReadBytes(real_, bytes_, why)) return false;
  // The state that counts is the one the bytes came from: taken again after the read.
  platform::FileState after;
  // state_ was taken before the read and after follows it, so equal states tie bytes_ to state_.
  // WriteBack relies on that pairing.
  if (!platform::GetFileState(real_, after, folder) || !platform::SameFileState(state_, after)) {
    why = "the file changed while it was read; try again";
    return false;
  }
  return true;
}

// Called before the check so that the user does not make corrections that cannot be saved. False
// means do not start; true with a note means the result will go beside the file.
bool TextFile::CanKeepResult(std::string& why, std::string& note) {
  const std::string backup = real_ + ".bak";
  platform::FileState backup_state;
  bool folder = false;
  // Only a folder under the backup's name is an obstacle; an ordinary file there is replaced later
  // by WriteBack.
  if (platform::GetFileState(backup, backup_state, folder) && folder) {
    why = backup + " is a folder, so the original could not be kept; nothing was checked";
    return false;
  }
  std::string reason;
  if (!platform::CanCreateBeside(real_, reason)) {
    why = "its folder cannot be written (" + reason + "), so neither " + backup +
          " nor the checked text could be saved; nothing was checked (qcheck - <FILE >NEW "
          "checks it into another file)";
    return false;
  }
  // In place, as editors do, where a new file would lose a link or the file's owner.
  in_place_ = state_.links > 1 || !state_.owner_settable;
  // Whether the file can be written in place is asked only when it will be rewritten that way;
  // replacing it depends on the folder, tested above.
  if (state_.read_only || (in_place_ && !platform::CanWriteInPlace(real_, reason))) {
    beside_ = true;
    note = "the file is read-only: it stays as it is, and a checked text that differs goes to " +
           CheckedName(real_, 0) + " beside it";
  }
  return true;
}

bool TextFile::UnchangedSinceRead(std::string& why) {
  platform::FileState now;
  bool folder = false;
  if (!platform::GetFileState(real_, now, folder) || folder) {
    why = "it was removed or replaced during the check";
    return false;
  }
  std::string bytes, read_why;
  // The states are compared first, which spares the read when they differ. The bytes are compared
  // as well, to catch a change the state does not show. A file that can no longer be read counts
  // as changed.
  if (!platform::SameFileState(state_, now) || !ReadBytes(real_, bytes, read_why) || bytes != bytes_) {
    why = "another program changed it during the check";
    return false;
  }
  return true;
}

bool TextFile::PutBeside(const std::string& checked, std::string& written, std::string& why) {
  platform::FileState like = state_;
  like.mode |= 0200;  // the person's copy, to edit
  like.read_only = false;
  // Names already in use are passed over, so earlier checked texts stay. A failed creation also
  // moves on to the next name, up to the suffix -100.
  for (int attempt = 0; attempt < 100; ++attempt) {
    written = CheckedName(real_, attempt);
    platform::FileState taken;
    bool folder = false;
    if (platform::GetFileState(written, taken, folder)) continue;
    if (platform::CreateFileLike(written, checked, like, why)) return true;
  }
  return false;
}

bool TextFile::WriteBack(const std::string& checked, std::string& message) {
  const std::string shown = real_ == path_ ? path_ : path_ + " (" + real_ + ")";
  std::string why, beside;
  const bool unchanged = UnchangedSinceRead(why);
  if (!unchanged || beside_) {
    // The cause is copied now because PutBeside may overwrite why with its own reason.
    const std::string cause = unchanged ? "it is read-only" : why;
    if (!PutBeside(checked, beside, why)) {
      message = shown + ": " + cause + ", so it is left as it is, and the checked text cannot be "
                "written beside it either (" + why + "): the corrections are lost";
      return false;
    }
    message = shown + ": " + cause + ", so it is left as it is; the checked text is in " + beside;
    // A read-only file was announced beforehand, so saving beside it is a success; a file that
    // changed is reported as a failure even though the text was saved.
    return unchanged;
  }
  // The original is kept first, so that at every moment one of the two files is whole.
  const std::string backup = real_ + ".bak";
  // The backup is made from the bytes in memory, so it holds exactly the text that was checked.
  if (!platform::ReplaceFileLike(backup, bytes_, state_, why)) {
    message = shown + ": the copy " + backup + " cannot be written (" + why + "); the file is unchanged";
    return false;
  }
  platform::FileState now;
  bool folder = false;
  // Writing the backup takes time in which the file can change, so its state is compared once more
  // just before it is overwritten.
  if (!platform::GetFileState(real_, now, folder) || !platform::SameFileState(state_, now)) {
    if (!PutBeside(checked, beside, why)) {
      message = shown + ": another program changed it during the check, and the checked text "
                "cannot be written beside it (" + why + ")";
      return false;
    }
    message = shown + ": another program changed it during the check, so it is left as it is; "
              "the checked text is in " + beside + ", the text as it was read in " + backup;
    return false;
  }
  // Rewriting in place can stop halfway, so its message points to the backup; a failed replacement
  // is reported as leaving the file unchanged.
  if (in_place_) {
    if (!platform::RewriteInPlace(real_, checked, why)) {
      message = shown + ": cannot be written (" + why + "); " + backup + " holds the original";
      return false;
    }
  } else if (!platform::ReplaceFileLike(real_, checked, state_, why)) {
    message = shown + ": cannot be written (" + why + "); it is unchanged, and " + backup +
              " holds it too";
    return false;
  }
  message = shown + ": written; the original is kept as " + backup;
  return true;
}

}  // namespace qcheck
