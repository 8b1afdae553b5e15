# The SDL2 backend built for the browser (emcmake): the desktop backend's
# drawing, input, fonts and audio, with the browser's platform
# (src/backend/web) in place of the desktop window and loop. SDL2 and its
# libraries are static builds from build-web/deps (scripts/web.sh).
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/sdl/*.cpp
                                               ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/web/*.cpp)
list(FILTER ENGINE_SDL_SOURCES EXCLUDE REGEX "/sdl/sdl_platform\\.cpp$")
add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
target_include_directories(engine_sdl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(engine_sdl
  PUBLIC engine
  PRIVATE quarn_warnings SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
          SDL2::SDL2-static)
target_link_options(engine_sdl INTERFACE --js-library ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/web/web_page.js)
set_property(TARGET engine_sdl APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/backend/web/web_page.js)
