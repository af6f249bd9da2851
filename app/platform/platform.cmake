# Adds the platform layer to the `app` target: the plain C++ interfaces, the fakes for
# tests, and the implementation of the platform being built.
file(GLOB PLATFORM_COMMON CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
file(GLOB PLATFORM_FAKE CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fake/*.cpp ${CMAKE_CURRENT_LIST_DIR}/fake/*.h)
target_sources(app PRIVATE ${PLATFORM_COMMON} ${PLATFORM_FAKE})
