# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# thread model, which std::thread and Qt need). Used for Qt itself and for
# the program; scripts/windows passes it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(zd_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${zd_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${zd_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${zd_mingw}-windres)

# Libraries, headers and packages come from the MinGW tree and from the
# prefixes given on the command line (the cross-built Qt), never from the
# build machine; programs run during the build are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${zd_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
