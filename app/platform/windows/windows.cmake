# The Win32 implementation of the platform layer, defined once for the Windows build of the
# product (platform.cmake) and for the MinGW-w64 build that runs its test programs under
# Wine (tests/windows/CMakeLists.txt): both call orvane_add_windows_layer, so both compile
# the same files with the same definitions and libraries. Everything here is plain C++ and
# Win32 except ORVANE_WINDOWS_QT_SOURCES (the platform factory and the Qt native event
# filter), which only the Qt build compiles.
set(ORVANE_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ORVANE_WINDOWS_SOURCES
  bstr.h clipboard_session.h com_apartment.h com_ptr.h global_lock.h global_memory.h local_buffer.h
  keyboard_capture.cpp keyboard_capture.h message_window.cpp message_window.h ui_automation.h
  unique_handle.h variant.h
  wide_string.cpp wide_string.h windows_error.h
  windows_audio_recorder.cpp windows_audio_recorder.h windows_clipboard.cpp windows_clipboard.h
  windows_focus_probe.cpp windows_focus_probe.h windows_foreground_window.cpp windows_foreground_window.h
  windows_hotkey_service.cpp windows_hotkey_service.h
  windows_idle_clock.cpp windows_idle_clock.h windows_instance_lock.cpp windows_instance_lock.h
  windows_key_sender.cpp windows_key_sender.h windows_panel_window.cpp windows_panel_window.h
  windows_process.cpp windows_process.h windows_secret_protector.cpp windows_secret_protector.h
  windows_sound_output.cpp windows_sound_output.h windows_web_browser.cpp windows_web_browser.h
  process_elevation.cpp process_elevation.h)
set(ORVANE_WINDOWS_QT_SOURCES windows_platform.cpp hotkey_event_filter.cpp hotkey_event_filter.h)
list(TRANSFORM ORVANE_WINDOWS_SOURCES PREPEND ${ORVANE_WINDOWS_DIR}/)
list(TRANSFORM ORVANE_WINDOWS_QT_SOURCES PREPEND ${ORVANE_WINDOWS_DIR}/)

set(ORVANE_WINDOWS_LIBS user32 kernel32 ole32 oleaut32 uuid crypt32 winmm dwmapi advapi32 shell32)
set(ORVANE_WINDOWS_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# Adds the Win32 layer to `target`; WITH_QT adds the Qt pieces as well.
function(orvane_add_windows_layer target)
  cmake_parse_arguments(ARG "WITH_QT" "" "" ${ARGN})
  set(sources ${ORVANE_WINDOWS_SOURCES})
  if(ARG_WITH_QT)
    list(APPEND sources ${ORVANE_WINDOWS_QT_SOURCES})
  endif()
  foreach(file IN LISTS sources)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "the Windows layer lists ${file}, which does not exist")
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${sources})
  target_compile_definitions(${target} PUBLIC ${ORVANE_WINDOWS_DEFINITIONS})
  target_link_libraries(${target} PUBLIC ${ORVANE_WINDOWS_LIBS})
endfunction()
