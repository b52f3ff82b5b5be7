# cmake -DROOT=<source dir> -P CheckLayers.cmake
# Fails when a file includes from a layer above its own:
# platform (0) <- core (1) <- ink (2) <- subsystems (3) <- core/app (4).
function(layer_of path out)
  if(path MATCHES "^platform/")
    set(${out} 0 PARENT_SCOPE)
  elseif(path MATCHES "^core/app/")
    set(${out} 4 PARENT_SCOPE)
  elseif(path MATCHES "^core/")
    set(${out} 1 PARENT_SCOPE)
  elseif(path MATCHES "^ink/")
    set(${out} 2 PARENT_SCOPE)
  elseif(path MATCHES "^(desk|page_objects|shelf|finder|export|sharing)/")
    set(${out} 3 PARENT_SCOPE)
  else()
    set(${out} -1 PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/core/*.h ${ROOT}/core/*.cpp
     ${ROOT}/ink/*.h ${ROOT}/ink/*.cpp ${ROOT}/desk/*.h ${ROOT}/desk/*.cpp
     ${ROOT}/page_objects/*.h ${ROOT}/page_objects/*.cpp ${ROOT}/shelf/*.h ${ROOT}/shelf/*.cpp
     ${ROOT}/finder/*.h ${ROOT}/finder/*.cpp ${ROOT}/export/*.h ${ROOT}/export/*.cpp
     ${ROOT}/sharing/*.h ${ROOT}/sharing/*.cpp)
set(faults "")
foreach(f IN LISTS files)
  layer_of(${f} own)
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    layer_of(${header} theirs)
    if(theirs GREATER own)
      string(APPEND faults "  ${f} includes ${header}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes from a higher layer:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "Layers respected in ${count} files")
