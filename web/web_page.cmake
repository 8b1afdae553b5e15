# The browser's page (build-web/site, see scripts/web.sh): the game's script,
# its .wasm and its content as one preloaded data file, next to the page, its
# loader, the web app manifest with its icons, and the service worker that
# lets the game play offline. The music tracks, most of the content's bytes
# and not needed to draw the title, are a data file of their own that the
# page fetches once the title is up.
set(QUARN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(QUARN_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
file(GLOB_RECURSE QUARN_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*)

# SDL's Web Audio code calls these from its inline JavaScript. In a file: the
# build tools would mangle their dollar signs on the command line.
set(QUARN_WEB_JS_FUNCTIONS ${CMAKE_CURRENT_BINARY_DIR}/web_js_functions.json)
file(WRITE ${QUARN_WEB_JS_FUNCTIONS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_sources(quarn PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web/web_state.cpp)
set_target_properties(quarn PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUARN_SITE_DIR}
                                       LINK_DEPENDS "${QUARN_CONTENT_FILES}")
target_link_options(quarn PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_quarn_state_json','_quarn_web_visibility','_quarn_web_content_arrived','_quarn_web_draw_totals_json']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${QUARN_WEB_JS_FUNCTIONS}
  --preload-file ${CMAKE_SOURCE_DIR}/res@/res
  --exclude-file "*/sound/music_*")

file(GLOB QUARN_MUSIC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/sound/music_*.ogg)
set(QUARN_MUSIC_ARGS "")
foreach(track ${QUARN_MUSIC_FILES})
  get_filename_component(name ${track} NAME)
  list(APPEND QUARN_MUSIC_ARGS --preload ${track}@/res/sound/${name})
endforeach()
find_program(QUARN_PYTHON python3 REQUIRED)
add_custom_command(OUTPUT ${QUARN_SITE_DIR}/music.data ${QUARN_SITE_DIR}/music.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARN_SITE_DIR}
  COMMAND ${QUARN_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py music.data ${QUARN_MUSIC_ARGS}
          --js-output=music.js
  WORKING_DIRECTORY ${QUARN_SITE_DIR}
  DEPENDS ${QUARN_MUSIC_FILES}
  COMMENT "Packing the music tracks"
  VERBATIM)

set(QUARN_PAGE_FILES index.html quarn-page.js quarn-page.css)
list(TRANSFORM QUARN_PAGE_FILES PREPEND ${QUARN_WEB_DIR}/ OUTPUT_VARIABLE QUARN_PAGE_SOURCES)
add_custom_command(OUTPUT ${QUARN_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${QUARN_SITE_DIR} -DWEB=${QUARN_WEB_DIR} -DRES=${CMAKE_SOURCE_DIR}/res
          "-DPAGE_FILES=${QUARN_PAGE_FILES}" -P ${QUARN_WEB_DIR}/assemble_site.cmake
  DEPENDS quarn ${QUARN_SITE_DIR}/music.data ${QUARN_PAGE_SOURCES} ${QUARN_WEB_DIR}/sw.js.in ${QUARN_WEB_DIR}/manifest.webmanifest.in
          ${QUARN_WEB_DIR}/assemble_site.cmake
  COMMENT "Assembling the page in ${QUARN_SITE_DIR}"
  VERBATIM)
add_custom_target(quarn_site ALL DEPENDS ${QUARN_SITE_DIR}/sw.js)
