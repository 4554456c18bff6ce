#include "tools/qcheck/check_text_terminal.h"

#include <fcntl.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <streambuf>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace qcheck {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;
#ifdef _WIN32
// The console the dialog reads: a stop signal is handled on a thread of its own, and the
// read it interrupts is cancelled from there (wine's console would wait for the next key).
HANDLE volatile g_console_input = INVALID_HANDLE_VALUE;
#endif

extern "C" void OnStopSignal(int signal) {
  if (g_stop_signal == 0) g_stop_signal = signal;
#ifdef _WIN32
  if (g_console_input != INVALID_HANDLE_VALUE) ::CancelIoEx(g_console_input, nullptr);
#endif
}

// Reads a file descriptor and ends, as at the end of the input, once a stop signal came:
// on Linux it waits in short steps, so that a signal between two looks is seen too.
class StoppableInput final : public std::streambuf {
 public:
  StoppableInput(int fd, bool owned) : fd_(fd), owned_(owned) {
#ifdef _WIN32
    if (owned_) g_console_input = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
#endif
  }
  ~StoppableInput() override {
#ifdef _WIN32
    if (owned_) g_console_input = INVALID_HANDLE_VALUE;
    if (owned_) ::_close(fd_);
#else
    if (owned_) ::close(fd_);
#endif
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      if (g_stop_signal != 0) return traits_type::eof();
#ifdef _WIN32
      const int n = ::_read(fd_, buffer_, sizeof buffer_);
#else
      pollfd ready{fd_, POLLIN, 0};
      const int polled = ::poll(&ready, 1, 200);
      if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
#endif
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  int fd_;
  bool owned_;
  char buffer_[4096];
};

class InputStream final : public std::istream {
 public:
  InputStream(int fd, bool owned) : std::istream(nullptr), buffer_(fd, owned) { rdbuf(&buffer_); }

 private:
  StoppableInput buffer_;
};

#ifdef _WIN32
constexpr char kInputDevice[] = "CONIN$";
constexpr char kOutputDevice[] = "CONOUT$";
#else
constexpr char kInputDevice[] = "/dev/tty";
constexpr char kOutputDevice[] = "/dev/tty";
#endif

}  // namespace

void CatchStopSignals() {
#ifdef _WIN32
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGBREAK, OnStopSignal);
#else
  // No SA_RESTART: a read in progress returns at once. A second signal acts as it would
  // without qcheck (one waiting for a lock need not be waited for).
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
#endif
}

int StopSignal() { return g_stop_signal; }

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef _WIN32
    case SIGBREAK: return "SIGBREAK";
#else
    case SIGHUP: return "SIGHUP";
#endif
  }
  return "signal " + std::to_string(signal);
}

std::unique_ptr<std::istream> OpenDialogInput(bool own_device, std::string& why) {
  if (!own_device) return std::make_unique<InputStream>(0, false);
#ifdef _WIN32
  const int fd = ::_open(kInputDevice, _O_RDONLY);
#else
  const int fd = ::open(kInputDevice, O_RDONLY | O_CLOEXEC);
#endif
  if (fd < 0) {
    why = std::string(kInputDevice) + " cannot be opened: " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<InputStream>(fd, true);
}

std::unique_ptr<std::ostream> OpenDialogOutput(std::string& why) {
  auto out = std::make_unique<std::ofstream>(kOutputDevice, std::ios::binary);
  if (!*out) {
    why = std::string(kOutputDevice) + " cannot be opened: " + std::strerror(errno);
    return nullptr;
  }
  return out;
}

}  // namespace qcheck
