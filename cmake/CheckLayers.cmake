# The layering rule, checked over the tree: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
#
# A file includes only its own layer and the layers below it. The build enforces the same rule through
# the include roots; this check says it in one place and names the file and line of each crossing.
#
#   engine rooms, bottom up (a room may include its own rank and the ranks below):
#     math | base | scene | input io serial net tween | world2d | ui | animation audio services
#   gameservices: engine
#   the game (core data world objects progression ui platform liveops): engine, gameservices
#   content: engine, gameservices, the game
#   app/render: engine; app/shell: engine, gameservices, the game, content; the rest of app, tools and
#   their tests: everything
#   tests/<layer>: what that layer may include, the layer itself and the test support; tests/support: engine
#
# "BuildSettings.h" (generated) is open to every layer; an include without a folder names a file beside
# the includer (or a fixture at the top of the test layer's folder).

cmake_minimum_required(VERSION 3.25)

set(ENGINE_RANK_math 0)
set(ENGINE_RANK_base 1)
set(ENGINE_RANK_scene 2)
foreach(room input io serial net tween)
  set(ENGINE_RANK_${room} 3)
endforeach()
set(ENGINE_RANK_world2d 4)
set(ENGINE_RANK_ui 5)
foreach(room animation audio services)
  set(ENGINE_RANK_${room} 6)
endforeach()
set(GAME_FOLDERS core data world objects progression ui platform liveops)

# Prefixes (the include's first folder) that the files of `layer` may include; engine rooms separately.
function(allowed_prefixes layer out)
  if(layer STREQUAL "engine")
    set(list engine)
  elseif(layer STREQUAL "gameservices")
    set(list engine gameservices)
  elseif(layer IN_LIST GAME_FOLDERS)
    set(list engine gameservices ${GAME_FOLDERS})
  elseif(layer STREQUAL "content")
    set(list engine gameservices ${GAME_FOLDERS} content)
  elseif(layer STREQUAL "app/render")
    set(list engine app/render)
  elseif(layer STREQUAL "app/shell")
    set(list engine gameservices ${GAME_FOLDERS} content app/shell)
  else()
    set(list engine gameservices ${GAME_FOLDERS} content app tools)
  endif()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/content/*.h ${SOURCE_DIR}/content/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/tools/*.cpp)

foreach(file IN LISTS files)
  # Which layer the file belongs to, and for engine files which room.
  set(room "")
  set(test_layer "")
  if(file MATCHES "^src/engine/([a-z0-9]+)/")
    set(layer engine)
    set(room ${CMAKE_MATCH_1})
  elseif(file MATCHES "^src/([a-z]+)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(file MATCHES "^content/")
    set(layer content)
  elseif(file MATCHES "^app/(render|shell)/")
    set(layer app/${CMAKE_MATCH_1})
  elseif(file MATCHES "^tests/support/")
    set(layer engine)
    set(test_layer support)
  elseif(file MATCHES "^tests/([a-z]+)/")
    set(test_layer ${CMAKE_MATCH_1})
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer app)
  endif()
  allowed_prefixes(${layer} allowed)
  if(test_layer)
    list(APPEND allowed support)
  endif()
  if(layer STREQUAL "engine" AND NOT room STREQUAL "" AND NOT DEFINED ENGINE_RANK_${room})
    string(APPEND violations "${file}: engine room '${room}' is not in the layering rule\n")
    continue()
  endif()

  get_filename_component(dir ${SOURCE_DIR}/${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    if(target STREQUAL "BuildSettings.h")
      continue()
    endif()
    if(NOT target MATCHES "/")
      if(NOT EXISTS ${dir}/${target} AND NOT (test_layer AND EXISTS ${SOURCE_DIR}/tests/${test_layer}/${target}))
        string(APPEND violations "${file}:${line_number}: \"${target}\" is not beside this file\n")
      endif()
      continue()
    endif()
    set(ok FALSE)
    foreach(prefix IN LISTS allowed)
      string(LENGTH "${prefix}/" n)
      string(SUBSTRING "${target}" 0 ${n} head)
      if(head STREQUAL "${prefix}/")
        set(ok TRUE)
      endif()
    endforeach()
    # Inside the engine, rooms stack: a room sees its own rank and the ranks below.
    if(ok AND NOT room STREQUAL "" AND target MATCHES "^engine/([a-z0-9]+)/")
      set(to ${CMAKE_MATCH_1})
      if(NOT DEFINED ENGINE_RANK_${to})
        set(ok FALSE)
      elseif(ENGINE_RANK_${to} GREATER ENGINE_RANK_${room})
        set(ok FALSE)
      endif()
    endif()
    if(NOT ok)
      if(room STREQUAL "")
        set(where "${layer}")
      else()
        set(where "engine/${room}")
      endif()
      string(APPEND violations "${file}:${line_number}: ${where} includes \"${target}\" from a layer above it\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that cross the layering rule:\n${violations}")
endif()
list(LENGTH files count)
message(STATUS "Layering holds over ${count} files")
