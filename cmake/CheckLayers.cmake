# The layering rule, checked over the tree: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
#
# A file includes only its own layer and the layers below it. The build enforces the same rule between
# libraries through the include roots; this check says it in one place, also inside the game library, and
# names the file and line of each crossing. Quoted and angle-bracket includes are both read; a path with
# ".." is resolved against the includer's folder first.
#
#   engine rooms, bottom up (a room may include its own rank and the ranks below):
#     math | base | scene | input io serial net tween | world2d | ui | animation audio services
#   gameservices: engine
#   the game: engine, gameservices, and its own units by the table below
#   content: engine, gameservices, the game
#   app/render: engine; app/shell: engine, gameservices, the game, content; the rest of app, tools and
#   their tests: everything
#   tests/<layer>: what that layer may include, the layer itself and the test support; tests/support: engine
#
# The game's units, bottom up. A unit is a folder of src/, or a room of one where the folder stands on
# several ranks; a file belongs to the longest unit its path starts with. A unit may include its own rank
# and the ranks below; two units of one rank may not include each other both ways.
#
#   rank  units                                   what they hold
#   0     core                                    the kernel: container and bus, clock, pool, bundles, audio,
#                                                 input, widgets, ids, JSON helpers, utilities, translations
#   1     data                                    saved records, design tables, accessors, the save
#   2     platform                                platform services: remote settings, analytics, attribution,
#                                                 the game-services bridge
#   3     core/scenes core/player                 the game frame: scene changes, splash, reset; the player segment
#   4     liveops/ads liveops/purchases           the services the world calls: ad dispatcher, remove-ads,
#         liveops/events                          purchase packs, ranking events
#   5     ui/framework                            the popup framework: popup bases, holder, toast, flying icons
#   6     world                                   map, grid, characters, camera, clouds, zones, harvest order
#   7     objects                                 map objects and production buildings
#   8     progression                             quests, orders, tutorials, dialogs, islands
#   9     liveops platform/panels                 offers, mini-games and the popups of live operations; the
#         platform/mail                           settings and account popups; the mailbox screens
#   10    ui                                      the HUD and the panels
#   11    devtools                                developer tools: the cheat panel, the frame-rate read-out
#
# Where a lower unit must reach a higher one, the lower declares a small interface (or a typed bus
# message) and the higher fills it in.
#
# "BuildSettings.h" (generated) is open to every layer; an include without a folder names a file beside
# the includer (or a fixture at the top of the test layer's folder). The check also prints, for each pair
# of game units, how many includes run between them.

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

# The game's units and their ranks (see the table above). Longer units first: a file takes the first
# unit its path starts with.
set(GAME_UNITS
  core/scenes=3 core/player=3
  liveops/ads=4 liveops/purchases=4 liveops/events=4
  ui/framework=5 platform/panels=9 platform/mail=9
  core=0 data=1 platform=2 world=6 objects=7 progression=8 liveops=9 ui=10 devtools=11)
set(GAME_FOLDERS core data world objects progression ui platform liveops devtools)

# The game unit of a path below src/ ("objects/minerals/Mineral.h" -> objects), or "" outside the game.
function(game_unit path out)
  set(result "")
  foreach(entry IN LISTS GAME_UNITS)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 unit)
    string(LENGTH "${unit}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${unit}/")
      set(result ${unit})
      break()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(game_rank unit out)
  foreach(entry IN LISTS GAME_UNITS)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 name)
    if(name STREQUAL unit)
      list(GET pair 1 rank)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Prefixes (the include's first folder) that the files of `layer` may include; engine rooms and game
# units are ranked separately.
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

# Where an include written in the tree points, as the include roots see it ("world/map/MapManager.h"),
# for a target that climbs with ".." out of the includer's folder.
function(resolve_dotted dir target out)
  get_filename_component(full "${dir}/${target}" ABSOLUTE)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${full})
  if(rel MATCHES "^src/(.*)$")
    set(rel ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^tests/support/(.*)$")
    set(rel support/${CMAKE_MATCH_1})
  elseif(rel MATCHES "^(content|app|tools|tests)/")
  else()
    set(rel "outside/${rel}")
  endif()
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

set(violations "")
set(pair_keys "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/content/*.h ${SOURCE_DIR}/content/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/tools/*.cpp)

foreach(file IN LISTS files)
  # Which layer the file belongs to, for engine files which room, for game files which unit.
  set(room "")
  set(unit "")
  set(test_layer "")
  if(file MATCHES "^src/engine/([a-z0-9]+)/")
    set(layer engine)
    set(room ${CMAKE_MATCH_1})
  elseif(file MATCHES "^src/(([a-z]+)/.*)$")
    set(layer ${CMAKE_MATCH_2})
    if(layer IN_LIST GAME_FOLDERS)
      game_unit("${CMAKE_MATCH_1}" unit)
    endif()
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
  if(file MATCHES "^src/" AND NOT layer STREQUAL "engine" AND NOT layer STREQUAL "gameservices"
     AND (NOT layer IN_LIST GAME_FOLDERS OR unit STREQUAL ""))
    string(APPEND violations "${file}: game folder '${layer}' is not in the layering rule\n")
    continue()
  endif()
  set(from_rank "")
  if(unit)
    game_rank(${unit} from_rank)
  endif()

  get_filename_component(dir ${SOURCE_DIR}/${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      set(angled FALSE)
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(target ${CMAKE_MATCH_1})
      set(angled TRUE)
    else()
      continue()
    endif()
    if(target STREQUAL "BuildSettings.h")
      continue()
    endif()
    if(target MATCHES "(^|/)\\.\\.(/|$)")
      resolve_dotted(${dir} ${target} target)
      # A fixture elsewhere in the test layer's own folder.
      if(test_layer AND target MATCHES "^tests/${test_layer}/")
        continue()
      endif()
    elseif(angled)
      # A system or library header, unless it names one of our own layers.
      if(NOT target MATCHES "^([a-z]+)/")
        continue()
      endif()
      set(first ${CMAKE_MATCH_1})
      if(NOT (first STREQUAL "engine" OR first STREQUAL "gameservices" OR first STREQUAL "content"
              OR first STREQUAL "app" OR first STREQUAL "tools" OR first STREQUAL "support"
              OR first IN_LIST GAME_FOLDERS))
        continue()
      endif()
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
    # Inside the game, units stack the same way; every include between two units is counted.
    set(where "${layer}")
    if(NOT room STREQUAL "")
      set(where "engine/${room}")
    elseif(unit)
      set(where "${unit}")
    endif()
    set(to_unit "")
    if(ok AND unit)
      game_unit("${target}" to_unit)
      if(to_unit STREQUAL unit)
        set(to_unit "")
      endif()
      if(to_unit)
        game_rank(${to_unit} to_rank)
        if(to_rank GREATER from_rank)
          set(ok FALSE)
        endif()
      endif()
    endif()
    if(to_unit)
      string(REPLACE "/" "." key "${unit}>${to_unit}")
      if(NOT DEFINED PAIR_${key})
        set(PAIR_${key} 0)
        list(APPEND pair_keys "${unit}>${to_unit}")
      endif()
      math(EXPR PAIR_${key} "${PAIR_${key}} + 1")
    endif()
    if(NOT ok)
      string(APPEND violations "${file}:${line_number}: ${where} includes \"${target}\" from a layer above it\n")
    endif()
  endforeach()
endforeach()

# The includes between each pair of game units; a pair that includes each other both ways is a knot.
set(report "")
list(SORT pair_keys)
foreach(pair IN LISTS pair_keys)
  string(REPLACE ">" ";" ends "${pair}")
  list(GET ends 0 a)
  list(GET ends 1 b)
  string(REPLACE "/" "." key "${a}>${b}")
  string(REPLACE "/" "." back "${b}>${a}")
  if(DEFINED PAIR_${back})
    if(a STRLESS b)
      string(APPEND violations "game units ${a} and ${b} include each other both ways (${PAIR_${key}} and ${PAIR_${back}} includes)\n")
    endif()
    string(APPEND report "  ${a} -> ${b}: ${PAIR_${key}} (and ${PAIR_${back}} back)\n")
  else()
    string(APPEND report "  ${a} -> ${b}: ${PAIR_${key}}\n")
  endif()
endforeach()
message(STATUS "Includes between the game's units:\n${report}")

if(violations)
  message(STATUS "Includes that cross the layering rule:\n${violations}")
  message(FATAL_ERROR "The layering rule does not hold (the crossings are listed above)")
endif()
list(LENGTH files count)
message(STATUS "Layering holds over ${count} files")
