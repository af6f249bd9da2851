# Precompiled headers: the standard library, JSON and Qt headers that nearly every file
# includes are parsed once per target instead of once per file, which halves a cold build.
#
#   orvane_precompile(<target> core|widgets|tests)   headers of cmake/pch/<kind>.h
#   orvane_precompile_like(<target> <from>)          reuses <from>'s, for one-file targets
#
# Off for cross builds and with ORVANE_PCH=OFF; the sources never rely on it (each includes
# what it uses), so a build without it is the same program.
option(ORVANE_PCH "Precompile the headers most files include" ON)
if(CMAKE_CROSSCOMPILING OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ORVANE_PCH OFF)
endif()
if(ORVANE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  # ccache caches a compilation that uses a precompiled header only with this (and the
  # sloppiness the Makefile sets).
  add_compile_options(-fpch-preprocess)
endif()

function(orvane_precompile target kind)
  if(ORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()

function(orvane_precompile_like target from)
  if(ORVANE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
