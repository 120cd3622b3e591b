# Every library comes from a Debian package; scripts/install_deps.sh installs them.
# The browser build compiles its own from Debian's sources (scripts/web.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/dependencies_web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(Threads REQUIRED)
if(BABYCARE_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(BABYCARE_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# 3D physics. Bullet's own CMake config holds relative paths and no targets.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# 2D physics.
find_package(box2d CONFIG REQUIRED)
# Navigation meshes: Debian ships neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast_navigation INTERFACE)
target_include_directories(recast_navigation INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_navigation INTERFACE
  ${RECAST_DetourCrowd_LIBRARY} ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})
# Tweens: header only.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny_headers INTERFACE)
target_include_directories(tweeny_headers INTERFACE ${TWEENY_INCLUDE_DIR})

# The desktop window (apps/desktop, src/platform/desktop): SDL2 for the
# window, input and GL context; FreeType with fontconfig for text; stb for
# writing screenshots. GL functions are loaded through SDL at run time, so
# only OpenGL's headers are needed.
option(BABYCARE_BUILD_DESKTOP "Build the desktop window program babycare" ON)
if(BABYCARE_BUILD_DESKTOP)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  find_package(OpenGL REQUIRED)
  # libstb already holds the implementations: define no STB_*_IMPLEMENTATION.
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
