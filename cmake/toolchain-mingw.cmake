# Cross build for Windows with mingw-w64, 64-bit (x86_64) or 32-bit (i686):
# the preset chooses with QV_MINGW_ARCH (x86_64 when unset).
# The -posix compilers carry the thread model GoogleTest needs (std::mutex and
# friends); everything is linked statically, so the programs need no DLL beyond
# the system's own.
if(NOT QV_MINGW_ARCH)
  set(QV_MINGW_ARCH x86_64)
endif()
# Checks that CMake compiles in projects of their own see the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QV_MINGW_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QV_MINGW_ARCH})

set(QV_MINGW_TRIPLE ${QV_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${QV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Fully static: libgcc, libstdc++ and winpthread go into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest runs the 64-bit test programs under Wine (/usr/bin/wine, the 64-bit
# loader), through a wrapper that puts a time limit on each and collects its
# output. 32-bit programs cannot run on these machines: built only.
if(QV_MINGW_ARCH STREQUAL "x86_64")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()

# Header-only libraries taken from the host.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross/nlohmann_json CACHE PATH "")
