# Libraries of the application with explicit source lists and a rule on what they include.
#
#   orvane_library(<target> ROOT <folder> SOURCES <files relative to ROOT...>
#                  MAY_INCLUDE <app folders...>)
#
# Adds a static library of the listed files. Every `#include "<folder>/..."` of its files
# must name one of MAY_INCLUDE (the app folders it may depend on, its own among them);
# configuring fails with the file named otherwise. A listed file that does not exist fails
# too, so a renamed file is never dropped silently. orvane_check_listed() at the end makes
# sure that no file under app/ is left out of every list.

set(ORVANE_APP_FOLDERS core net config l10n cloud speech input platform handoff ui pill panel entry)

function(orvane_check_includes owner may_include)
  foreach(file IN LISTS ARGN)
    if(NOT file MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" folder "${line}")
      if(folder IN_LIST ORVANE_APP_FOLDERS AND NOT folder IN_LIST may_include)
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${shown} includes \"${folder}/...\", which ${owner} may not depend on "
                            "(it may include: ${may_include})")
      endif()
    endforeach()
  endforeach()
endfunction()

# Records files as belonging to a target, for orvane_check_listed().
function(orvane_mark_listed)
  set_property(GLOBAL APPEND PROPERTY ORVANE_LISTED_FILES ${ARGN})
endfunction()

function(orvane_library target)
  cmake_parse_arguments(ARG "" "ROOT" "SOURCES;MAY_INCLUDE" ${ARGN})
  set(files)
  foreach(source IN LISTS ARG_SOURCES)
    set(path ${ARG_ROOT}/${source})
    if(NOT EXISTS ${path})
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${path})
      message(FATAL_ERROR "${target} lists ${shown}, which does not exist")
    endif()
    list(APPEND files ${path})
  endforeach()
  orvane_check_includes(${target} "${ARG_MAY_INCLUDE}" ${files})
  orvane_mark_listed(${files})
  add_library(${target} STATIC ${files})
  target_include_directories(${target} PUBLIC ${ORVANE_APP_DIR})
endfunction()

# Fails when a source or header under `root` belongs to no list.
function(orvane_check_listed root)
  file(GLOB_RECURSE present CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
  get_property(listed GLOBAL PROPERTY ORVANE_LISTED_FILES)
  set(missing)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST listed)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
      list(APPEND missing ${shown})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "these files belong to no library; add each to its folder's list:\n  ${shown}")
  endif()
endfunction()
