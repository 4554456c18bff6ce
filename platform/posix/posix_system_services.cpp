// Linux system services: the account database for the user name, /proc for the files of
// this library and the program, XDG folders for the shell folders and the freedesktop
// trash for the recycle bin. Paths leave here in the backslash form.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/paths.h"
#include "platform/posix/case_ignoring_names.h"
#include "platform/system_services.h"

extern char** environ;

namespace platform {
namespace {

std::string GetEnv(const char* name) {
  const char* v = ::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string HomeFolder() {
  std::string home = GetEnv("HOME");
  if (IsAbsolute(home)) return home;
  passwd pw;
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_dir && IsAbsolute(found->pw_dir))
    return found->pw_dir;
  return std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback
// below the home folder (empty without a home).
std::string XdgHome(const char* variable, const char* below_home) {
  const std::string v = GetEnv(variable);
  if (IsAbsolute(v)) return v;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + below_home;
}

std::string DataHome() { return XdgHome("XDG_DATA_HOME", "/.local/share"); }

std::string FirstDataDir() {
  std::string dirs = GetEnv("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (IsAbsolute(dir)) return dir;  // relative entries are invalid and skipped
    start = end + 1;
  }
  return std::string();
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs ("$HOME/..." or an absolute path), else home.
std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  const std::string config = XdgHome("XDG_CONFIG_HOME", "/.config");
  if (!config.empty()) {
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
      if (line.compare(0, key.size(), key) != 0) continue;
      const std::size_t close = line.find('"', key.size());
      if (close == std::string::npos) continue;
      std::string v = line.substr(key.size(), close - key.size());
      if (v.compare(0, 5, "$HOME") == 0 && !home.empty()) v = home + v.substr(5);
      // "$HOME/" alone means the folder is switched off; the home folder stands in.
      if (IsAbsolute(v) && v != home && v != home + "/") return v;
    }
  }
  return home;
}

std::string ProcPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 && static_cast<std::size_t>(n) < sizeof buf ? std::string(buf, n) : std::string();
}

// The mapped file that holds this code, from the process's own memory map.
std::string MappedFileOf(const void* address) {
  std::ifstream maps("/proc/self/maps");
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long long lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx", &lo, &hi) != 2 || a < lo || a >= hi) continue;
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) return std::string();
    std::string path = line.substr(slash);
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
      path.resize(path.size() - deleted.size());
    return path;
  }
  return std::string();
}

bool MakeFolder(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Percent-encoding of a path for the trash info file; '/' and unreserved bytes stay.
std::string EncodePath(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (keep) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Name k of a trashed file: "a.adu", then "a.2.adu", "a.3.adu", ...
std::string TrashName(const std::string& name, int k) {
  if (k == 1) return name;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) dot = name.size();
  return name.substr(0, dot) + "." + std::to_string(k) + name.substr(dot);
}

bool WriteText(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Moves without ever replacing a file already at the target.
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) == 0) return true;
  ::unlink(to.c_str());
  return false;
}

bool MoveToTrash(const std::string& file) {
  struct stat src, parent;
  const std::size_t slash = file.rfind('/');
  const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
  const std::string name = file.substr(slash + 1);
  if (name.empty() || ::lstat(file.c_str(), &src) != 0 || ::stat(folder.c_str(), &parent) != 0)
    return false;

  const std::string data = DataHome();
  struct stat data_st;
  if (data.empty() || ::stat(data.c_str(), &data_st) != 0 || !S_ISDIR(data_st.st_mode)) return false;
  const std::string trash = data + "/Trash";
  if (!MakeFolder(trash) || !MakeFolder(trash + "/files") || !MakeFolder(trash + "/info"))
    return false;
  struct stat files_st;
  // The home trash only takes files of its own file system; a copy is not a move.
  if (::stat((trash + "/files").c_str(), &files_st) != 0 || files_st.st_dev != parent.st_dev)
    return false;

  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  const std::string info_text =
      "[Trash Info]\nPath=" + EncodePath(file) + "\nDeletionDate=" + date + "\n";

  for (int k = 1; k <= 10000; ++k) {
    const std::string trashed = TrashName(name, k);
    const std::string info = trash + "/info/" + trashed + ".trashinfo";
    // The info file, created exclusively, reserves the name.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written = WriteText(fd, info_text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
      ::unlink(info.c_str());
      return false;
    }
    const std::string target = trash + "/files/" + trashed;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
      ::unlink(info.c_str());
      continue;
    }
    if (!MoveNoReplace(file, target)) {
      const bool taken = errno == EEXIST;
      ::unlink(info.c_str());
      if (taken) continue;
      return false;
    }
    return true;
  }
  return false;
}

class PosixSystemServices final : public ISystemServices {
 public:
  AnsiString UserName() override {
    passwd pw;
    passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
        !found->pw_name)
      return AnsiString();
    return AnsiString(found->pw_name);
  }

  AnsiString ModuleFileName() override {
    return FromNativePath(MappedFileOf(reinterpret_cast<const void*>(&MappedFileOf)));
  }

  AnsiString ProgramFileName() override { return FromNativePath(ProcPath()); }

  bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value) override {
    if (name.empty() || name.find('=') != AnsiString::npos) return false;
    // An exact match wins over one that differs only in case.
    const char* exact = ::getenv(name.c_str());
    if (exact) {
      value = Utf8ToAnsi(exact);
      return true;
    }
    for (char** e = environ; e && *e; ++e) {
      const std::string_view entry(*e);
      const std::size_t eq = entry.find('=');
      if (eq != std::string_view::npos && AnsiSameText(entry.substr(0, eq), name)) {
        value = Utf8ToAnsi(entry.substr(eq + 1));
        return true;
      }
    }
    return false;
  }

  AnsiString SpecialFolderPath(std::int32_t folder) override {
    std::string path;
    switch (folder) {
      case CSIDL_APPDATA: path = DataHome(); break;
      case CSIDL_COMMON_APPDATA: path = FirstDataDir(); break;
      case CSIDL_PERSONAL: path = DocumentsFolder(); break;
      default: break;  // common documents and the rest: Linux has none
    }
    return FromNativePath(path);
  }

  bool RecycleFile(const AnsiString& path, bool /*confirm*/) override {
    // Trashing can be undone, so, as on Linux desktops, nobody is asked first.
    if (path.empty()) return false;
    std::string native = ResolveNativePath(path);
    if (!IsAbsolute(native)) {
      char cwd[4096];
      if (!::getcwd(cwd, sizeof cwd)) return false;
      native = std::string(cwd) + "/" + native;
    }
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (!MoveToTrash(native)) return false;
    struct stat st;
    return ::lstat(native.c_str(), &st) != 0 && errno == ENOENT;
  }
};

}  // namespace

ISystemServices& NativeSystemServices() {
  static PosixSystemServices services;
  return services;
}

}  // namespace platform
