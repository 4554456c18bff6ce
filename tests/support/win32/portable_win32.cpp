#include "platform/win32/windows_api.h"
#include "platform/win32/write_all.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tests/support/portable.h"

namespace testing_support {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::optional<std::string>(v) : std::nullopt;
}

namespace {

// Every registry folder the program named, for the cleaning at its end. Never freed: it is
// read by the last of the program's static objects to go.
std::vector<std::string>& RegistryDirsNamed() {
  static auto* dirs = new std::vector<std::string>;
  return *dirs;
}

}  // namespace

// Both the C runtime's copy and the process's own block, so children and the system's
// calls see the change too. An empty value cannot be set through _putenv_s.
void SetEnv(const std::string& name, const std::string& value) {
  if (name == "QUOR_REGISTRY_DIR") RegistryDirsNamed().push_back(value);
  ::_putenv_s(name.c_str(), value.c_str());
  ::SetEnvironmentVariableA(name.c_str(), value.c_str());
}
void UnsetEnv(const std::string& name) {
  ::_putenv_s(name.c_str(), "");
  ::SetEnvironmentVariableA(name.c_str(), nullptr);
}

namespace {

// One argument quoted for CommandLineToArgvW and the C runtime's parser.
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + '"';
}

}  // namespace

namespace {

// Starts the program with a new pipe as its standard input (of room for `input_room` bytes)
// and one as its output (standard error joined, or sent to NUL); the parent's ends come
// back in `in` and `out`.
bool Spawn(const std::string& program, const std::vector<std::string>& args, bool with_stderr,
           std::size_t input_room, PROCESS_INFORMATION& pi, HANDLE& in, HANDLE& out) {
  std::string command = Quote(program);
  for (const std::string& a : args) command.append(1, ' ').append(Quote(a));  // no "+": GCC 12 sees a false overlap
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end, write_end, child_in, parent_in;
  if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
  if (!::CreatePipe(&child_in, &parent_in, &inherit, static_cast<DWORD>(input_room))) {
    ::CloseHandle(read_end);
    ::CloseHandle(write_end);
    return false;
  }
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(parent_in, HANDLE_FLAG_INHERIT, 0);
  HANDLE null_out = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = child_in;
  si.hStdOutput = write_end;
  si.hStdError = with_stderr ? write_end : null_out;
  // The arguments are UTF-8, as on Linux: the child sees the characters, not their bytes.
  std::wstring wide(command.size() + 1, L'\0');
  const int wide_length = ::MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, wide.data(),
                                                static_cast<int>(wide.size()));
  const BOOL started = wide_length > 0 && ::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0,
                                                           nullptr, nullptr, &si, &pi);
  ::CloseHandle(write_end);
  ::CloseHandle(child_in);
  ::CloseHandle(null_out);
  if (!started) {
    ::CloseHandle(read_end);
    ::CloseHandle(parent_in);
    return false;
  }
  ::CloseHandle(pi.hThread);
  in = parent_in;
  out = read_end;
  return true;
}

bool ReadSome(HANDLE from, std::string& out) {
  char buf[4096];
  DWORD n = 0;
  if (!::ReadFile(from, buf, sizeof buf, &n, nullptr) || n == 0) return false;
  out.append(buf, n);
  return true;
}

int Wait(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  const int result = ::GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
  ::CloseHandle(process);
  return result;
}

// Console programs write CR LF; tests compare lines as on Linux.
std::string WithLineFeeds(const std::string& out) {
  std::string lf;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf += out[i];
  return lf;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool with_stderr,
                      const std::string& input) {
  ProgramRun r;
  PROCESS_INFORMATION pi{};
  HANDLE in, out;
  if (!Spawn(program, args, with_stderr, std::max<std::size_t>(input.size(), 65536), pi, in, out)) return r;
  platform::win32::WriteAll(in, input);
  ::CloseHandle(in);
  while (ReadSome(out, r.out)) {
  }
  ::CloseHandle(out);
  r.code = Wait(pi.hProcess);
  r.out = WithLineFeeds(r.out);
  return r;
}

struct RunningProgram::Pipes {
  HANDLE process = nullptr, in = nullptr, out = nullptr;
};

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args)
    : pipes_(std::make_unique<Pipes>()) {
  PROCESS_INFORMATION pi{};
  if (Spawn(program, args, true, 65536, pi, pipes_->in, pipes_->out)) pipes_->process = pi.hProcess;
}

RunningProgram::~RunningProgram() { Finish(); }

bool RunningProgram::Started() const { return pipes_->process != nullptr; }

bool RunningProgram::Write(const std::string& text) { return pipes_->in && platform::win32::WriteAll(pipes_->in, text); }

bool RunningProgram::ReadMore() { return pipes_->out && ReadSome(pipes_->out, run_.out); }

ProgramRun RunningProgram::Finish() {
  if (pipes_->process) {
    if (pipes_->in) ::CloseHandle(pipes_->in);
    pipes_->in = nullptr;
    while (ReadMore()) {
    }
    ::CloseHandle(pipes_->out);
    pipes_->out = nullptr;
    run_.code = Wait(pipes_->process);
    pipes_->process = nullptr;
    run_.out = WithLineFeeds(run_.out);
  }
  return run_;
}

std::string MakeTempDir(const std::string& prefix) {
  static std::mt19937 rng{std::random_device{}() ^ ::GetCurrentProcessId()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string dir = (base / (prefix + std::to_string(rng() % 100000000))).string();
    if (::CreateDirectoryA(dir.c_str(), nullptr)) return dir;
  }
  return std::string();
}

int ProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

namespace {

// The real registry outlives a test program and is shared by those running side by side:
// each test program gets a registry of its own (registry.h), which the programs it starts
// inherit, unless it was given one. At its end the program removes what it and its
// children wrote there: the keys of the folders it named and those of its process id.
constexpr const char* kTestRegistries = "Software\\QuorSpell Test Registries";

class OwnRegistry {
 public:
  OwnRegistry() {
    if (GetEnv("QUOR_REGISTRY_DIR")) return;
    static std::mt19937 rng{std::random_device{}() ^ ::GetCurrentProcessId()};
    SetEnv("QUOR_REGISTRY_DIR", "C:\\qs_test_registry_" + std::to_string(ProcessId()) + "_" + std::to_string(rng()));
  }
  ~OwnRegistry() {
    const ::HKEY user = platform::win32::CurrentUserRoot();
    ::HKEY parent = nullptr;
    if (::RegOpenKeyExA(user, kTestRegistries, 0, KEY_READ, &parent) != ERROR_SUCCESS) return;
    std::vector<std::string> named;
    for (std::string dir : RegistryDirsNamed()) {
      while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
      for (char& c : dir)
        if (c == '\\') c = '/';
      named.push_back(dir);
    }
    const std::string pid = std::to_string(ProcessId()) + "/";
    std::vector<std::string> doomed;
    char name[1024];
    for (DWORD i = 0;; ++i) {
      DWORD size = sizeof name;
      if (::RegEnumKeyExA(parent, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      const std::string key(name, size);
      bool mine = key.rfind(pid, 0) == 0;
      for (const std::string& dir : named) mine = mine || (!dir.empty() && platform::AnsiSameText(key, dir));
      if (mine) doomed.push_back(key);
    }
    for (const std::string& key : doomed) ::RegDeleteTreeA(parent, key.c_str());
    ::RegCloseKey(parent);
    ::RegDeleteKeyA(user, kTestRegistries);  // only when nothing else is left in it
  }
};

const OwnRegistry kOwnRegistry;

}  // namespace

}  // namespace testing_support
