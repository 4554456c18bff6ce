# Cross build of the 32-bit Windows tree with Debian's mingw-w64 (posix thread model):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
# The runtime is linked statically, so the programs and the DLL need nothing beside them;
# wine runs the build's own programs (lexc.exe builds the dictionaries) and the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QS_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QS_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
# wine in a prefix of the build's own (CI starts its wineserver on the same one), quiet.
find_program(QS_WINE wine REQUIRED)
set(QS_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The wine prefix the build runs its programs in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${QS_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${QS_WINE})
