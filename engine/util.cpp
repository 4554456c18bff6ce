#include "engine/util.h"

#include <random>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/paths.h"
#include "platform/system_services.h"

namespace lexium {
namespace {

bool Holds(const AnsiString& text, const char* token) { return text.find(token) != AnsiString::npos; }

// File name without folder and extension, cut at the last dot of the name.
AnsiString BareName(const AnsiString& path) {
  return platform::ChangeFileExt(platform::ExtractFileName(path), "");
}

AnsiString FolderOf(const AnsiString& path) { return StripTrailingDelimiter(platform::ExtractFilePath(path)); }

AnsiString AppDir() { return FolderOf(platform::System().ProgramFileName()); }

// A folder the system cannot give (empty) leaves its macro in the text: "\dict" at the
// root of the file system is never what the setting meant.
AnsiString ReplaceFolderMacro(const char* token, const AnsiString& folder, const AnsiString& text) {
  return folder.empty() ? text : ReplaceMacroOnce(token, folder, text);
}

}  // namespace

AnsiString ReplaceMacroOnce(const AnsiString& token, const AnsiString& value, const AnsiString& text) {
  const std::size_t pos = token.empty() ? AnsiString::npos : text.find(token);
  if (pos == AnsiString::npos) return text;
  AnsiString r = text;
  r.replace(pos, token.size(), value);
  return r;
}

// Each tested step looks for its token in the text handed in, not in the text as earlier
// steps changed it; this is deliberate.
AnsiString ExpandNameMacros(const AnsiString& text) {
  AnsiString r = text;
  if (Holds(text, "%ModuleName%")) r = ReplaceMacroOnce("%ModuleName%", BareName(ModuleFileName()), r);
  r = ReplaceMacroOnce("%AppName%", BareName(platform::System().ProgramFileName()), r);
  if (Holds(text, "%UserName%")) {
    // The name must fit a 256-byte buffer with its NUL, as on Windows.
    AnsiString user = platform::System().UserName();
    if (user.empty() || user.size() > 255) user = "default";
    r = ReplaceMacroOnce("%UserName%", user, r);
  }
  return r;
}

AnsiString ExpandFolderMacros(const AnsiString& text) {
  AnsiString r = text;
  if (Holds(text, "%ModuleDir%")) r = ReplaceFolderMacro("%ModuleDir%", FolderOf(ModuleFileName()), r);
  r = ReplaceFolderMacro("%AppDir%", AppDir(), r);
  if (Holds(text, "%AppData%")) {
    AnsiString v = SpecialFolderPath(platform::CSIDL_APPDATA);
    r = ReplaceFolderMacro("%AppData%", v.empty() ? AppDir() : v, r);
  }
  if (Holds(text, "%CommonDocuments%"))
    r = ReplaceFolderMacro("%CommonDocuments%", SpecialFolderPath(platform::CSIDL_COMMON_DOCUMENTS), r);
  if (Holds(text, "%CommonAppData%")) {
    AnsiString v = SpecialFolderPath(platform::CSIDL_COMMON_APPDATA);
    r = ReplaceFolderMacro("%CommonAppData%", v.empty() ? AppDir() : v, r);
  }
  if (Holds(text, "%MyDocuments%"))
    r = ReplaceFolderMacro("%MyDocuments%", SpecialFolderPath(platform::CSIDL_PERSONAL), r);
  // A result too long for the expansion buffer keeps the text as it was.
  AnsiString expanded;
  if (platform::System().ExpandEnvironmentStrings(r, expanded)) r = std::move(expanded);
  return r;
}

AnsiString ExpandMacros(const AnsiString& text) { return ExpandFolderMacros(ExpandNameMacros(text)); }

AnsiString ModuleFileName() { return platform::System().ModuleFileName(); }

AnsiString SpecialFolderPath(std::int32_t folder) {
  return StripTrailingDelimiter(platform::System().SpecialFolderPath(folder));
}

// The engine code page has no double-byte characters, so a last backslash is always one.
AnsiString StripTrailingDelimiter(const AnsiString& text) { return platform::ExcludeTrailingBackslash(text); }

void ForceFolders(const AnsiString& folder) {
  platform::IFileServices& files = platform::Files();
  // Every folder on the way is a prefix of the argument; walk up keeping only lengths.
  std::vector<std::size_t> missing;
  AnsiString f = folder;
  while (!files.DirectoryExists(f)) {
    f = StripTrailingDelimiter(f);
    missing.push_back(f.size());
    if (f.size() <= 2 || f.find('\\') == AnsiString::npos) break;
    const AnsiString parent = platform::ExtractFilePath(f);
    if (parent == f) break;
    f = parent;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) files.CreateDir(folder.substr(0, *it));
}

namespace {

// A probe never makes the file itself: another program may rename the real file into
// place meanwhile, and the probe's delete would remove it (or that program would read the
// empty probe as a damaged file). A name of its own beside it answers the same question.
bool ProbeBeside(platform::IFileServices& files, const AnsiString& file_name) {
  if (files.DirectoryExists(file_name)) return false;  // a folder in the way stays there
  static std::mt19937 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const AnsiString probe = file_name + ".~" + std::to_string(rng() % 1000000) + ".probe";
    if (files.CreateNewFile(probe)) {
      files.DeleteFile(probe);  // only the file this test made
      return true;
    }
    if (!files.FileExists(probe)) return false;  // not taken: it cannot be created
  }
  return false;
}

}  // namespace

bool CanCreateFile(const AnsiString& file_name, bool probe) {
  if (file_name.empty()) return false;
  platform::IFileServices& files = platform::Files();
  if (!files.FileExists(file_name)) {
    if (probe ? ProbeBeside(files, file_name) : files.CreateNewFile(file_name)) return true;
    if (!files.FileExists(file_name)) return false;  // else someone made it meanwhile
  }
  return files.CanOpenForWriting(file_name);
}

bool RecycleFile(const AnsiString& file_name, bool confirm) {
  if (file_name.empty()) return false;
  return platform::System().RecycleFile(file_name, confirm) && !platform::Files().FileExists(file_name);
}

std::int32_t MinOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t MaxOf(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

AnsiString VersionText() { return AnsiString("4.10.2063") + " Pro"; }

void ComponentCreatedHook() {}

}  // namespace lexium
