# The browser build (emscripten): the same targets as dependencies.cmake, made
# from the libraries scripts/web.sh compiled into BABYCARE_WEB_PREFIX (lib/,
# include/; the header-only ones are links to Debian's headers).
if(NOT BABYCARE_WEB_PREFIX)
  message(FATAL_ERROR "The browser build takes its libraries from BABYCARE_WEB_PREFIX: build it with scripts/web.sh")
endif()
set(web_lib ${BABYCARE_WEB_PREFIX}/lib)
set(web_include ${BABYCARE_WEB_PREFIX}/include)

# Stand-ins for what emscripten 3.1.6's libc++ lacks (<coroutine> in std,
# floating-point to_chars, bit_cast); searched before the library's own.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/compat)
# Its clang takes coroutines from std::experimental, as the stand-in arranges,
# and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# web_target(NAME [INCLUDE dir...] [LIBS file...] [DEFINES def...])
function(web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes ${web_include})
  foreach(dir IN LISTS arg_INCLUDE)
    list(APPEND includes ${web_include}/${dir})
  endforeach()
  set(libs)
  foreach(lib IN LISTS arg_LIBS)
    if(NOT EXISTS ${web_lib}/lib${lib}.a)
      message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: run scripts/web.sh to build the libraries")
    endif()
    list(APPEND libs ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

web_target(SQLite::SQLite3 LIBS sqlite3)
web_target(nlohmann_json::nlohmann_json)
web_target(CLI11::CLI11)
web_target(glm::glm)
web_target(Threads::Threads)  # the browser build runs on one thread
web_target(PkgConfig::BULLET INCLUDE bullet LIBS BulletDynamics BulletCollision LinearMath)
web_target(box2d::box2d LIBS box2d)
web_target(recast_navigation INCLUDE recastnavigation LIBS DetourCrowd Detour Recast)
web_target(tweeny_headers)

option(BABYCARE_BUILD_DESKTOP "Build the game program babycare" ON)
if(BABYCARE_BUILD_DESKTOP)
  web_target(SDL2::SDL2 INCLUDE SDL2 LIBS SDL2)
  web_target(Freetype::Freetype INCLUDE freetype2 LIBS freetype)
  web_target(Fontconfig::Fontconfig)  # no fontconfig: the page preloads the font (font_atlas.cpp)
  web_target(PkgConfig::STB INCLUDE stb LIBS stb)
endif()

# The code catches exceptions where a library reports through them (CLI11, the
# runner's number parsing); emscripten leaves catching off unless asked.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
