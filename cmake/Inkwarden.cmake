# inkwarden_library(<target> DEPS <targets...> SOURCES <files...>)
#
# One static library per source folder, from the files its CMakeLists.txt lists (relative to that
# folder). Lists are explicit on purpose: adding a file edits CMakeLists.txt, which re-runs CMake,
# so AUTOMOC sees every new header with Q_OBJECT (a glob did not, and left undefined vtables).
# DEPS are public: our headers include the headers of the layers they build on.
# A folder whose list is still empty builds from one empty file, so that its target exists and can
# take part in link cycles between subsystems from the start.
function(inkwarden_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  inkwarden_use_pch(${target})
endfunction()

# inkwarden_use_pch(<target> [TEST]): the target reuses a shared precompiled header. GCC accepts a
# precompiled header only when the Qt module macros (QT_WIDGETS_LIB, ...) match, so the header is
# chosen in inkwarden_resolve_pch(), once every target's links are known.
function(inkwarden_use_pch target)
  set_property(GLOBAL APPEND PROPERTY INKWARDEN_PCH_USERS ${target})
endfunction()

# Whether <target> links Qt6::Widgets, directly or through our libraries.
function(inkwarden_links_widgets target out)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "Qt6::Widgets")
      set(found TRUE)
      break()
    endif()
    if(t MATCHES "::")
      continue()
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links ilinks)
      if(l AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(inkwarden_resolve_pch)
  if(NOT INKWARDEN_PCH)
    return()
  endif()
  get_property(users GLOBAL PROPERTY INKWARDEN_PCH_USERS)
  foreach(t IN LISTS users)
    inkwarden_links_widgets(${t} widgets)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM inkwarden_pch)
    else()
      target_precompile_headers(${t} REUSE_FROM inkwarden_pch_gui)
    endif()
  endforeach()
endfunction()
