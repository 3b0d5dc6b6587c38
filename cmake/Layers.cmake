# Build flags shared by every target, and the libraries of the layers with their include roots.

# Warnings and sanitizers travel with the targets instead of global flags: whatever links a layer
# compiles with the same checks.
add_library(island_build_flags INTERFACE)
target_compile_options(island_build_flags INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${ISLAND_WERROR}>:-Werror>)
if(ISLAND_SANITIZE AND ISLAND_TSAN)
  message(FATAL_ERROR "ISLAND_TSAN and ISLAND_SANITIZE cannot be combined")
endif()
if(ISLAND_SANITIZE)
  target_compile_options(island_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(island_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(ISLAND_TSAN)
  target_compile_options(island_build_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(island_build_flags INTERFACE -fsanitize=thread)
endif()

# The standard headers that most of our files include, parsed once per target instead of once per file:
# in the smaller sources the standard library is most of what the compiler reads.
set(ISLAND_PRECOMPILED_STD <algorithm> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>)

# island_library(NAME ROOT prefix=folder... [SOURCES folder...] [EXCLUDE regex])
#
# A static library of every .cpp under its SOURCES folders (its ROOT folders when none are given).
# Each ROOT entry makes `#include "prefix/..."` find `folder/...`, and nothing else of the tree: the
# library's include root is a folder of its own in the build tree that holds only links to its
# folders, so a header of a layer above it is simply not there and an upward include fails to compile.
function(island_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "ROOT;SOURCES")
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  set(source_dirs ${arg_SOURCES})
  foreach(entry IN LISTS arg_ROOT)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 prefix)
    list(GET pair 1 folder)
    # A link to a folder that does not exist yet is kept: the first file put there needs no new configure.
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${prefix} SYMBOLIC)
    if(NOT arg_SOURCES)
      list(APPEND source_dirs ${folder})
    endif()
  endforeach()
  set(files)
  foreach(dir IN LISTS source_dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  if(arg_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC island_build_flags)
  target_precompile_headers(${name} PRIVATE ${ISLAND_PRECOMPILED_STD})
endfunction()
