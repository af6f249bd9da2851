# Cross-compiles the whole program for 64-bit Windows with MinGW-w64 against what
# scripts/windows-deps installs into ORVANE_WINDOWS_CACHE (default ~/.cache/orvane-windows):
# Qt, libcurl and the JSON headers. Used by `make windows`:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake
# Unlike cmake/mingw-w64.cmake (the Windows layer's test programs, static), the program links the
# C++ runtime as DLLs, as the Qt DLLs do: one runtime in the process.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplet x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_triplet}-gcc-posix ${_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_triplet}-g++-posix ${_triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_triplet}-windres REQUIRED)

if(NOT ORVANE_WINDOWS_CACHE)
  if(DEFINED ENV{ORVANE_WINDOWS_CACHE})
    set(ORVANE_WINDOWS_CACHE $ENV{ORVANE_WINDOWS_CACHE})
  else()
    set(ORVANE_WINDOWS_CACHE $ENV{HOME}/.cache/orvane-windows)
  endif()
endif()
set(ORVANE_WINDOWS_CACHE ${ORVANE_WINDOWS_CACHE} CACHE PATH "what scripts/windows-deps built")
# try_compile projects read this file again and need the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_WINDOWS_CACHE)
if(NOT EXISTS ${ORVANE_WINDOWS_CACHE}/qt/lib/cmake/Qt6/Qt6Config.cmake)
  message(FATAL_ERROR "no MinGW Qt in ${ORVANE_WINDOWS_CACHE}: build it with scripts/windows-deps")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_triplet} ${ORVANE_WINDOWS_CACHE}/qt ${ORVANE_WINDOWS_CACHE}/curl
    ${ORVANE_WINDOWS_CACHE}/json)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns falsely about std::string copies at -O3 (-Wrestrict, GCC bug 105329), which
# warnings as errors would turn into a failed build.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-restrict")

# moc, rcc and uic come from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
