// Services of the operating system beyond files: the user's account name, the files of
// this library and of the running program, the environment, the special folders and the
// recycle bin. posix/posix_system_services.cpp is the Linux implementation (XDG folders,
// freedesktop trash); fake_system_services.h the one tests use. Files: file_services.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/code_page.h"

namespace platform {

// Shell folder numbers the system asks for.
enum : std::int32_t {
  CSIDL_PERSONAL = 5,           // the user's documents
  CSIDL_APPDATA = 26,           // the user's application data
  CSIDL_COMMON_APPDATA = 35,    // application data shared by all users
  CSIDL_COMMON_DOCUMENTS = 46,  // documents shared by all users
};

// The buffer of the environment expansion, terminating NUL included.
constexpr std::size_t kEnvironmentBufferSize = 4096;

class ISystemServices {
 public:
  virtual ~ISystemServices() = default;
  // The login name of the account the process runs as; empty when it cannot be read.
  virtual AnsiString UserName() = 0;
  // Full paths, in the backslash form, of the library that holds this code and of the
  // running program's executable; empty when they cannot be found.
  virtual AnsiString ModuleFileName() = 0;
  virtual AnsiString ProgramFileName() = 0;
  // The value of an environment variable, its name compared without case.
  virtual bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value) = 0;
  // A shell folder in the backslash form; empty when the system has none.
  virtual AnsiString SpecialFolderPath(std::int32_t folder) = 0;
  // Moves a file to the recycle bin; true only when the file has left its place. Never
  // deletes for good.
  virtual bool RecycleFile(const AnsiString& path, bool confirm) = 0;

  // Replaces each %NAME% whose NAME is a variable by its value; a name that is none stays
  // as it stands. The text is read up to its first NUL. False, with result untouched,
  // when the expanded text needs more than kEnvironmentBufferSize - 1 characters.
  bool ExpandEnvironmentStrings(const AnsiString& text, AnsiString& result);
};

// The services in use; tests install a fake and restore the default with nullptr.
ISystemServices& System();
void SetSystemServices(ISystemServices* services);

// The operating system's services.
ISystemServices& NativeSystemServices();

}  // namespace platform
