# The Win32 implementation of the platform layer. Included by platform.cmake in the Windows
# build of the product, and by tests/windows/CMakeLists.txt, which cross-compiles it with
# MinGW-w64 and runs its test programs under Wine. Everything here is plain C++ and Win32
# except the platform factory and the Qt native event filter, which only the Qt build compiles.
file(GLOB ORVANE_WINDOWS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
set(ORVANE_WINDOWS_QT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/windows_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_event_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_event_filter.h)
list(REMOVE_ITEM ORVANE_WINDOWS_SOURCES ${ORVANE_WINDOWS_QT_SOURCES})

set(ORVANE_WINDOWS_LIBS user32 kernel32 ole32 oleaut32 uuid crypt32 winmm dwmapi advapi32 shell32)
set(ORVANE_WINDOWS_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
