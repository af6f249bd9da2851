# Adds the platform layer to the `app` target: the plain C++ interfaces, the fakes for
# tests, and the implementation of the platform being built (windows/ or x11/).
file(GLOB PLATFORM_COMMON CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
file(GLOB PLATFORM_FAKE CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fake/*.cpp ${CMAKE_CURRENT_LIST_DIR}/fake/*.h)
target_sources(app PRIVATE ${PLATFORM_COMMON} ${PLATFORM_FAKE})

if(WIN32)
  file(GLOB PLATFORM_NATIVE CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/windows/*.cpp ${CMAKE_CURRENT_LIST_DIR}/windows/*.h)
  target_sources(app PRIVATE ${PLATFORM_NATIVE})
  target_link_libraries(app PUBLIC user32 kernel32 ole32 oleaut32 uuid crypt32 winmm dwmapi advapi32 shell32)
else()
  file(GLOB PLATFORM_NATIVE CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/x11/*.cpp ${CMAKE_CURRENT_LIST_DIR}/x11/*.h)
  target_sources(app PRIVATE ${PLATFORM_NATIVE})
  pkg_check_modules(ORVANE_X11 REQUIRED IMPORTED_TARGET
    x11 x11-xcb xcb xcb-xfixes xcb-xtest xcb-keysyms xtst xfixes xscrnsaver atspi-2 glib-2.0 libsecret-1 libgcrypt)
  target_link_libraries(app PUBLIC PkgConfig::ORVANE_X11)
endif()
