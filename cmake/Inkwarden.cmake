# inkwarden_library(<target> DEPS <targets...> SOURCES <files...>)
#
# One library per source folder, from the files its CMakeLists.txt lists (relative to that
# folder). Lists are explicit on purpose: adding a file edits CMakeLists.txt, which re-runs CMake,
# so AUTOMOC sees every new header with Q_OBJECT (a glob did not, and left undefined vtables).
# DEPS are public: our headers include the headers of the layers they build on.
# A folder whose list is still empty builds from one empty file, so that its target exists and
# others can name it from the start.
#
# The libraries are shared by default: every test and benchmark is its own program, and linking
# each against copies of the archives it uses took most of the build's time and disk.
# INKWARDEN_SHARED=OFF builds static libraries as before.
option(INKWARDEN_SHARED "Build the project's libraries as shared libraries" ON)
if(INKWARDEN_SHARED)
  set(INKWARDEN_LIBRARY_TYPE SHARED)
  # Each library is linked with every library it uses: a missing DEPS entry fails the library's
  # own link instead of leaving the symbol for a program or the loader to find. So a program
  # needs to load only the libraries it calls itself (GCC passes --as-needed outside sanitizer
  # builds), and the loader brings in the rest through theirs.
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-z,defs")
else()
  set(INKWARDEN_LIBRARY_TYPE STATIC)
endif()

# Unity builds: each library compiles its sources in batches, one compiler run per batch (the
# sources listed next to each other, with the precompiled header), instead of one per file: most of
# a run is spent on the headers every file of a folder includes. A file-local name (anonymous
# namespace, static) must therefore be unique within its library. INKWARDEN_UNITY=OFF compiles
# file by file, for working on one file or reading a compiler message about it.
option(INKWARDEN_UNITY "Compile each library's sources in batches (unity build)" ON)
set(INKWARDEN_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch of a unity build")

function(inkwarden_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} ${INKWARDEN_LIBRARY_TYPE} ${ARG_SOURCES})
  # Sources compile with the same command line, shared or static (one compiler cache for both):
  # no <target>_EXPORTS define (nothing uses it), and no second -fPIC (Qt's usage requirements
  # already make every target compile position-independent code).
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "" POSITION_INDEPENDENT_CODE OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS ARG_DEPS)
    # Folders are added in layer order (top CMakeLists.txt): a library uses only those before it,
    # so no two libraries link each other.
    if(NOT dep MATCHES "::" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${target}: DEPS names ${dep}, which is not a target added before it")
    endif()
    target_link_libraries(${target} PUBLIC ${dep})
  endforeach()
  inkwarden_unity(${target})
  inkwarden_moc(${target})
  inkwarden_use_pch(${target})
endfunction()

# inkwarden_moc_file(<source> <output>): a build step that runs moc on <source> alone.
function(inkwarden_moc_file source output)
  cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
  add_custom_command(
    OUTPUT ${output}
    COMMAND Qt6::moc --no-notes ${source} -o ${output}
    DEPENDS ${source} Qt6::moc
    COMMENT "Running moc on ${rel}"
    VERBATIM)
endfunction()

# inkwarden_moc(<target>): moc runs on every header the target lists, on the header alone: its
# output is the same as with the target's include paths (AUTOMOC's way, which had moc read every Qt
# header the file includes: seconds a header), and a header without Q_OBJECT gives an empty file,
# so a class that gains Q_OBJECT needs no other change. The outputs compile as one file. A class
# with Q_OBJECT belongs in a header.
function(inkwarden_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_target_property(headers ${target} SOURCES)
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(NOT headers)
    return()
  endif()
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(content "")
  set(outputs "")
  foreach(header IN LISTS headers)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET header STEM name)
    set(output ${moc_dir}/moc_${name}.cpp)
    inkwarden_moc_file(${header} ${output})
    list(APPEND outputs ${output})
    string(APPEND content "#include \"moc_${name}.cpp\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${moc_dir}/mocs.cpp CONTENT "${content}" @ONLY)
  set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${outputs} ${moc_dir}/mocs.cpp)
endfunction()

# inkwarden_unity(<target>): with INKWARDEN_UNITY, the target's .cpp files compile in batches. Each
# batch is a file in the build folder that includes its sources by their path below the source
# tree (CMake's own unity files name them by absolute path, so that no compile could be reused
# from a checkout in another folder). A batch file is rewritten only when its list changes.
function(inkwarden_unity target)
  if(NOT INKWARDEN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  math(EXPR last "${count} - 1")
  set(content "")
  set(in_batch 0)
  set(index 0)
  set(originals "")
  foreach(i RANGE ${last})
    list(GET sources ${i} src)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND originals ${src})
    cmake_path(RELATIVE_PATH src BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL INKWARDEN_UNITY_BATCH_SIZE OR i EQUAL last)
      file(CONFIGURE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE ${batch_dir}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  # Still listed (editors, AUTOMOC's header scan), compiled through their batch.
  set_source_files_properties(${originals} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Whether <from> links <to>, directly or through other targets (ours or imported ones).
function(inkwarden_reaches from to out)
  set(seen "")
  set(queue ${from})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL to)
      set(found TRUE)
      break()
    endif()
    if(t MATCHES "::")
      continue()
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links ilinks)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(l AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once at the end of the top CMakeLists.txt, when every target exists.
function(inkwarden_finish)
  inkwarden_resolve_pch()
endfunction()

# inkwarden_use_pch(<target> [TEST]): the target reuses a shared precompiled header. GCC accepts a
# precompiled header only when the Qt module macros (QT_WIDGETS_LIB, ...) match, so the header is
# chosen in inkwarden_resolve_pch(), once every target's links are known.
function(inkwarden_use_pch target)
  set_property(GLOBAL APPEND PROPERTY INKWARDEN_PCH_USERS ${target})
endfunction()

function(inkwarden_resolve_pch)
  if(NOT INKWARDEN_PCH)
    return()
  endif()
  get_property(users GLOBAL PROPERTY INKWARDEN_PCH_USERS)
  foreach(t IN LISTS users)
    # The link graph walk tells whether Qt Widgets is linked.
    inkwarden_reaches(${t} Qt6::Widgets widgets)
    if(widgets)
      target_precompile_headers(${t} REUSE_FROM inkwarden_pch)
    else()
      target_precompile_headers(${t} REUSE_FROM inkwarden_pch_gui)
    endif()
  endforeach()
endfunction()
