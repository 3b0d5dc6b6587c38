# The layering check against scratch trees: each case writes a few files into a fresh folder (or a copy
# of the real tree with one include added), runs the check on it and compares the verdict.
#   cmake -DSOURCE_DIR=<repo> -DSCRATCH_DIR=<empty folder> -P tests/layering/CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")

# Runs the check over `tree`; `expect` is PASS or the text the failure must name.
function(expect_check case tree expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(expect STREQUAL "PASS")
    if(NOT result EQUAL 0)
      string(APPEND failures "${case}: the check failed on a tree that keeps the rule:\n${all}\n")
    endif()
  else()
    string(FIND "${all}" "${expect}" at)
    if(result EQUAL 0)
      string(APPEND failures "${case}: the check passed; it should have named ${expect}\n")
    elseif(at EQUAL -1)
      string(APPEND failures "${case}: the check failed without naming ${expect}:\n${all}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A scratch tree holding the check and the given files ("path|line|line..." per entry).
function(make_tree name out)
  set(tree ${SCRATCH_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree}/cmake)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts path)
    string(REPLACE ";" "\n" body "${parts}")
    file(WRITE ${tree}/${path} "${body}\n")
  endforeach()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

set(low_header "src/core/container/Bus.h|#pragma once")
set(hud_header "src/ui/hud/Hud.h|#pragma once")

make_tree(downward tree ${low_header} ${hud_header}
  "src/world/map/Map.cpp|#include \"core/container/Bus.h\"|#include <vector>"
  "src/ui/hud/Hud.cpp|#include \"ui/hud/Hud.h\"|#include \"world/map/Map.h\""
  "src/world/map/Map.h|#pragma once")
expect_check(downward ${tree} PASS)

make_tree(quoted tree ${low_header} ${hud_header}
  "src/data/records/Item.h|#pragma once||#include \"ui/hud/Hud.h\"")
expect_check(quoted ${tree} "src/data/records/Item.h:3: data includes \"ui/hud/Hud.h\"")

make_tree(angled tree ${low_header} ${hud_header}
  "src/world/map/Map.cpp|#include <ui/hud/Hud.h>")
expect_check(angled ${tree} "src/world/map/Map.cpp:1: world includes \"ui/hud/Hud.h\"")

make_tree(dotted tree ${low_header} ${hud_header}
  "src/objects/minerals/Rock.cpp|#include \"../../ui/hud/Hud.h\"")
expect_check(dotted ${tree} "src/objects/minerals/Rock.cpp:1: objects includes \"ui/hud/Hud.h\"")

make_tree(test_fixture_through_dots tree ${low_header}
  "tests/world/MapFixture.h|#pragma once"
  "tests/world/map/SizeTest.cpp|#include \"../MapFixture.h\"|#include \"core/container/Bus.h\"")
expect_check(test_fixture_through_dots ${tree} PASS)

make_tree(unit_below_its_folder tree ${low_header}
  "src/ui/framework/Popup.h|#include \"ui/hud/Hud.h\"" ${hud_header})
expect_check(unit_below_its_folder ${tree} "src/ui/framework/Popup.h:1: ui/framework includes \"ui/hud/Hud.h\"")

make_tree(both_ways tree
  "src/core/scenes/Scenes.h|#include \"core/player/Player.h\""
  "src/core/player/Player.h|#include \"core/scenes/Scenes.h\"")
expect_check(both_ways ${tree} "game units core/player and core/scenes include each other both ways")

make_tree(unknown_folder tree "src/minigames/Wheel.cpp|#include \"core/container/Bus.h\"" ${low_header})
expect_check(unknown_folder ${tree} "src/minigames/Wheel.cpp: game folder 'minigames' is not in the layering rule")

# The real tree, copied, with one include from the world into the HUD.
set(copy ${SCRATCH_DIR}/copy)
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${copy})
foreach(dir src content app tests bench tools cmake)
  file(COPY ${SOURCE_DIR}/${dir} DESTINATION ${copy} PATTERN "*.png" EXCLUDE PATTERN "*.svg" EXCLUDE
    PATTERN "*.json" EXCLUDE)
endforeach()
expect_check(real_tree ${copy} PASS)
file(READ ${copy}/src/world/zones/Bridge.cpp bridge)
file(WRITE ${copy}/src/world/zones/Bridge.cpp "#include \"ui/hud/UIPlay.h\"\n${bridge}")
expect_check(real_tree_crossed ${copy} "src/world/zones/Bridge.cpp:1: world includes \"ui/hud/UIPlay.h\"")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The layering check passes and fails where it should")
