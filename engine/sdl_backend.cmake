# The SDL2 desktop backend (engine/src/backend/sdl): window, drawing, input,
# audio. The only code that includes SDL headers.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_SOURCE_DIR}/web_backend.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/sdl/*.cpp)
add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
target_include_directories(engine_sdl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(engine_sdl
  PUBLIC engine
  PRIVATE quarn_warnings PkgConfig::SDL2 PkgConfig::SDL2_TTF)
# SDL_mixer is opened at run time (sdl_mixer_library.h): its header only.
target_include_directories(engine_sdl PRIVATE ${SDL2_MIXER_INCLUDE_DIRS})
