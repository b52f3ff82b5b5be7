# cmake -DROOT=<source dir> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
# Checks the dependency facts of the sources (their #include lines) and of the targets (the DEPS
# of each folder's CMakeLists.txt), and fails when
#   - a file includes from a layer above its own:
#     platform (0) <- core (1) <- ink (2) <- subsystems (3) <- app (4);
#   - folders below the subsystems (platform, core, ink) depend on each other in a cycle, through
#     includes or through their targets' DEPS;
#   - a folder below the view layer reaches platform/ui (platform_ui), even through other targets:
#     the foundation, services, accessories, object store, GL and the store do not use the toolkit;
#   - platform/foundation uses any other folder of ours.
function(layer_of path out)
  if(path MATCHES "^platform/")
    set(${out} 0 PARENT_SCOPE)
  elseif(path MATCHES "^app/")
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

set(below_ui platform/foundation platform/services platform/accessory platform/objectstore
    platform/gl core/store)

file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/core/*.h ${ROOT}/core/*.cpp
     ${ROOT}/ink/*.h ${ROOT}/ink/*.cpp ${ROOT}/desk/*.h ${ROOT}/desk/*.cpp
     ${ROOT}/page_objects/*.h ${ROOT}/page_objects/*.cpp ${ROOT}/shelf/*.h ${ROOT}/shelf/*.cpp
     ${ROOT}/finder/*.h ${ROOT}/finder/*.cpp ${ROOT}/export/*.h ${ROOT}/export/*.cpp
     ${ROOT}/sharing/*.h ${ROOT}/sharing/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
set(faults "")
set(folders "")
foreach(f IN LISTS files)
  layer_of(${f} own)
  get_filename_component(from ${f} DIRECTORY)
  list(APPEND folders ${from})
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    layer_of(${header} theirs)
    if(theirs GREATER own)
      string(APPEND faults "  ${f} includes ${header} (a higher layer)\n")
    endif()
    get_filename_component(to ${header} DIRECTORY)
    if(theirs GREATER_EQUAL 0 AND NOT to STREQUAL from)
      string(MAKE_C_IDENTIFIER "${from}" key)
      list(APPEND uses_${key} ${to})
      if(from IN_LIST below_ui AND to STREQUAL "platform/ui")
        string(APPEND faults "  ${f} includes ${header} (the view layer)\n")
      elseif(from STREQUAL "platform/foundation")
        string(APPEND faults "  ${f} includes ${header} (the foundation uses no other folder)\n")
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

# Target facts: the DEPS of each folder's target, as folders (platform_ui -> platform/ui).
file(GLOB_RECURSE lists RELATIVE ${ROOT} ${ROOT}/platform/*/CMakeLists.txt ${ROOT}/core/*/CMakeLists.txt
     ${ROOT}/ink/CMakeLists.txt ${ROOT}/ink/*/CMakeLists.txt)
set(target_folders "")
foreach(l IN LISTS lists)
  get_filename_component(from ${l} DIRECTORY)
  string(MAKE_C_IDENTIFIER "${from}" key)
  list(APPEND target_folders ${from})
  file(READ ${ROOT}/${l} text)
  string(REGEX MATCH "DEPS([^\n]*)" deps "${text}")
  string(REGEX REPLACE "[ \t]+" ";" deps "${CMAKE_MATCH_1}")
  foreach(d IN LISTS deps)
    if(d AND NOT d MATCHES "::")
      string(REGEX REPLACE "^(platform|core|ink)_" "\\1/" to ${d})
      list(APPEND links_${key} ${to})
    endif()
  endforeach()
endforeach()

# Folders reachable from `start` through the edges named <prefix>_<folder>.
function(reachable prefix start out)
  set(seen "")
  string(MAKE_C_IDENTIFIER "${start}" key)
  set(queue ${${prefix}_${key}})
  while(queue)
    list(POP_FRONT queue next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    string(MAKE_C_IDENTIFIER "${next}" k)
    list(APPEND queue ${${prefix}_${k}})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(kind uses links)
  if(kind STREQUAL "uses")
    set(scope ${folders})
    set(what "includes")
  else()
    set(scope ${target_folders})
    set(what "target DEPS")
  endif()
  foreach(folder IN LISTS scope)
    layer_of(${folder}/ own)
    if(own LESS 0 OR own GREATER 2)
      continue()
    endif()
    reachable(${kind} ${folder} seen)
    if(folder IN_LIST seen)
      string(APPEND faults "  ${folder} depends on itself through other folders (${what}: a cycle)\n")
    endif()
    if(folder IN_LIST below_ui AND "platform/ui" IN_LIST seen)
      string(APPEND faults "  ${folder} reaches platform/ui (${what})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Dependency faults:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "Layers and dependencies respected in ${count} files")
