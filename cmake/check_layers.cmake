# The layers of src/: which folder may include which. Every line of the table
# names a folder and the folders its files may include besides their own; a
# file belongs to the longest folder of the table that holds it, and so does
# an included path. An include the table does not allow stops the configure
# step (and fails the test "layers.includes") with the file, the line and the
# way to fix it. Paths outside the table (the standard library, other
# libraries) are not checked.
#
#   cmake -DBABYCARE_LAYERS_ROOT=<a src folder> -P cmake/check_layers.cmake
#
# To let a folder use another, add it to the folder's line here, and say why
# in docs/architecture.md; a line that points up the layers is a design change.

set(_engine "platform/core platform/store platform/ui platform/media platform/physics platform/net platform/host platform/scene")
set(_scene_base "${_engine} care publisher art/palette.h")
set(BABYCARE_LAYERS
  "platform/core:"
  "platform/store:platform/core"
  "platform/ui:platform/core"
  "platform/media:platform/core platform/ui"
  "platform/physics:platform/core platform/media"
  "platform/net:platform/core"
  "platform/host:platform/core"
  "platform/scene:platform/core platform/ui platform/media platform/physics"
  "platform/desktop:${_engine}"
  "platform/web:"
  "art/palette.h:"
  "art:${_engine} platform/desktop art/palette.h"
  "care:${_engine}"
  "publisher:${_engine} art/palette.h"
  "visit:${_engine} care"
  "room:${_scene_base} visit"
  "games/shooter:${_scene_base}"
  "games/soccer:${_scene_base}"
  "games/minefield:${_scene_base}"
  "games/jumper:${_scene_base}"
  "app:${_scene_base} room visit games/shooter games/soccer games/minefield games/jumper")

# The table's folder that holds `path` (longest match), or "" for none.
function(_babycare_layer_of path out)
  set(best "")
  foreach(line IN LISTS BABYCARE_LAYERS)
    string(FIND "${line}" ":" colon)
    string(SUBSTRING "${line}" 0 ${colon} folder)
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if(length GREATER best_length)
      if(path STREQUAL folder OR path MATCHES "^${folder}/")
        set(best "${folder}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(_babycare_layer_allows folder out)
  foreach(line IN LISTS BABYCARE_LAYERS)
    if(line MATCHES "^${folder}:(.*)$")
      string(REPLACE " " ";" allowed "${CMAKE_MATCH_1}")
      set(${out} "${allowed}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Checks every .h and .cpp under `root`; returns the faults, one per line.
function(babycare_check_layers root out)
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  set(faults "")
  foreach(file IN LISTS files)
    _babycare_layer_of("${file}" from)
    if(from STREQUAL "")
      continue()
    endif()
    _babycare_layer_allows("${from}" allowed)
    file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      _babycare_layer_of("${included}" to)
      if(to STREQUAL "" OR to STREQUAL from)
        continue()
      endif()
      list(FIND allowed "${to}" found)
      if(found EQUAL -1)
        string(APPEND faults "src/${file}: includes \"${included}\", but ${from}/ may not use ${to}/ "
          "(cmake/check_layers.cmake: move the code down a layer, or pass what it needs in from above)\n")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND NOT CMAKE_PARENT_LIST_FILE)
  if(NOT BABYCARE_LAYERS_ROOT)
    message(FATAL_ERROR "usage: cmake -DBABYCARE_LAYERS_ROOT=<src folder> -P check_layers.cmake")
  endif()
  babycare_check_layers("${BABYCARE_LAYERS_ROOT}" faults)
  if(faults)
    message(FATAL_ERROR "layers: includes that point up the layers:\n${faults}")
  endif()
  message(STATUS "layers: every include under ${BABYCARE_LAYERS_ROOT} follows cmake/check_layers.cmake")
endif()
