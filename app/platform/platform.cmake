# The implementation of the platform being built (windows/ or x11/) as orvane_platform, and
# the fakes of every interface as orvane_fake_platform (tests and benchmarks only).
include(${CMAKE_CURRENT_LIST_DIR}/windows/windows.cmake)
orvane_mark_listed(${ORVANE_WINDOWS_SOURCES} ${ORVANE_WINDOWS_QT_SOURCES})

set(X11_SOURCES
  x11/atspi_focus_probe.cpp x11/atspi_focus_probe.h x11/x11_foreground_window.cpp x11/x11_foreground_window.h
  x11/chunk_gatherer.cpp x11/chunk_gatherer.h x11/flock_instance_lock.cpp x11/flock_instance_lock.h
  x11/media_backend.cpp x11/media_backend.h
  x11/pulse_audio_recorder.cpp x11/pulse_audio_recorder.h x11/pulse_handles.h
  x11/qt_sound_output.cpp x11/qt_sound_output.h
  x11/openssl_handles.h x11/secret_service_protector.cpp x11/secret_service_protector.h
  x11/secret_service_prompt.cpp x11/secret_service_prompt.h x11/secret_service_session.cpp x11/secret_service_session.h
  x11/office_suite.cpp x11/office_suite.h x11/x11_clipboard.cpp x11/x11_clipboard.h x11/x11_display.cpp x11/x11_display.h x11/x11_selection.cpp
  x11/x11_selection.h
  x11/x11_hotkey_service.cpp x11/x11_hotkey_service.h x11/x11_idle_clock.cpp x11/x11_idle_clock.h
  x11/x11_key_sender.cpp x11/x11_key_sender.h x11/x11_panel_window.cpp x11/x11_panel_window.h
  x11/x11_platform.cpp x11/xdg_web_browser.cpp x11/xdg_web_browser.h)

if(WIN32)
  add_library(orvane_platform STATIC)
  orvane_add_windows_layer(orvane_platform WITH_QT)
  orvane_check_includes(orvane_platform "${BASE_FOLDERS}" ${ORVANE_WINDOWS_SOURCES} ${ORVANE_WINDOWS_QT_SOURCES})
  target_link_libraries(orvane_platform PUBLIC orvane_base)
  # The X11 files are listed, not built.
  list(TRANSFORM X11_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  orvane_mark_listed(${X11_SOURCES})
else()
  orvane_library(orvane_platform ROOT ${CMAKE_CURRENT_LIST_DIR}
    MAY_INCLUDE ${BASE_FOLDERS}
    SOURCES ${X11_SOURCES})
  pkg_check_modules(ORVANE_X11 REQUIRED IMPORTED_TARGET
    x11 x11-xcb xcb xcb-xfixes xcb-xtest xcb-keysyms xtst xfixes xscrnsaver atspi-2 glib-2.0 gobject-2.0 libpulse)
  # The keyring is reached over Qt's D-Bus and its secrets sealed with the OpenSSL that libcurl
  # loads anyway: libsecret would bring GIO, libgcrypt and their libraries into both processes.
  find_package(Qt6 REQUIRED COMPONENTS DBus)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  target_link_libraries(orvane_platform PUBLIC orvane_base Qt6::Gui Qt6::DBus Qt6::Multimedia OpenSSL::Crypto
    PkgConfig::ORVANE_X11)
endif()

orvane_library(orvane_fake_platform ROOT ${CMAKE_CURRENT_LIST_DIR}
  MAY_INCLUDE ${BASE_FOLDERS}
  SOURCES
    fake/fake_audio_recorder.cpp fake/fake_audio_recorder.h fake/fake_clipboard.cpp fake/fake_clipboard.h
    fake/fake_focus_probe.h fake/fake_foreground_window.h fake/fake_hotkey_service.cpp fake/fake_hotkey_service.h
    fake/fake_idle_clock.h fake/fake_instance_lock.h fake/fake_key_sender.cpp fake/fake_key_sender.h
    fake/fake_panel_window.h fake/fake_platform.cpp fake/fake_platform.h
    fake/fake_secret_protector.cpp fake/fake_secret_protector.h fake/fake_sound_output.h
    fake/fake_web_browser.h)
target_link_libraries(orvane_fake_platform PUBLIC orvane_base)
