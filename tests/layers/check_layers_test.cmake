# The layer check (cmake/check_layers.cmake) on a small tree of its own:
# each case is a file, the include it makes and whether the table allows it.
#   cmake -DBABYCARE_SOURCE_DIR=<repository> -DBABYCARE_WORK_DIR=<scratch> -P check_layers_test.cmake
include(${BABYCARE_SOURCE_DIR}/cmake/check_layers.cmake)

set(cases
  "platform/core/engine.h|platform/physics/physics3d.h|up"   # the core knows no subsystem
  "platform/physics/physics3d.cpp|platform/core/engine.h|ok"
  "platform/physics/navigation.cpp|platform/media/camera.h|ok"
  "platform/ui/ui.cpp|platform/media/audio.h|up"              # the interface sits below the media
  "platform/net/peer_link.cpp|platform/store/sqlite_preference_store.h|up"
  "care/main.cpp|room/scene/main_scene.h|up"                  # the care core knows no room
  "games/soccer/ball.cpp|games/shooter/pig_player.h|up"       # no mini-game uses another
  "games/jumper/player.cpp|care/pay_out.h|ok"
  "room/scene/scene_parts.h|art/palette.h|ok"
  "room/scene/main_scene.cpp|art/game_art.h|up"               # the scenes share the palette only
  "visit/invite.cpp|room/baby/main_baby.h|up"
  "app/game_scenes.cpp|games/minefield/minefield_scene.h|ok"
  "tools/anything.cpp|room/baby/main_baby.h|ok")              # outside the table: not checked

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(GET parts 2 expected)
  set(root "${BABYCARE_WORK_DIR}/case_${index}")
  math(EXPR index "${index} + 1")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/${file}" "#pragma once\n#include <vector>\n  #include \"${included}\"  // why\n")
  babycare_check_layers("${root}" faults)
  if(expected STREQUAL "up" AND NOT faults MATCHES "src/${file}: includes \"${included}\"")
    string(APPEND failures "  ${file} -> ${included}: not reported\n")
  elseif(expected STREQUAL "ok" AND faults)
    string(APPEND failures "  ${file} -> ${included}: reported: ${faults}\n")
  endif()
endforeach()

babycare_check_layers("${BABYCARE_SOURCE_DIR}/src" faults)
if(faults)
  string(APPEND failures "  the game's own tree:\n${faults}")
endif()
if(failures)
  message(FATAL_ERROR "layer check:\n${failures}")
endif()
message(STATUS "layer check: ${index} cases and the game's tree as expected")
