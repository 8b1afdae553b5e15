# Run by the build (web_page.cmake) after the game is linked: copies the page
# and the icons next to the game's files and writes the manifest and the
# service worker, whose cache is named after the files it caches, so a new
# build replaces what an installed copy kept.
foreach(file ${PAGE_FILES})
  configure_file(${WEB}/${file} ${SITE}/${file} COPYONLY)
endforeach()
set(ICON_SIZES 192 512)
foreach(size ${ICON_SIZES})
  configure_file(${RES}/icons/quarn_${size}.png ${SITE}/icons/quarn_${size}.png COPYONLY)
endforeach()

set(CACHED_FILES ${PAGE_FILES} quarn.js quarn.wasm quarn.data music.js music.data manifest.webmanifest)
foreach(size ${ICON_SIZES})
  list(APPEND CACHED_FILES icons/quarn_${size}.png)
endforeach()
configure_file(${WEB}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

set(digests "")
foreach(file ${CACHED_FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
list(TRANSFORM CACHED_FILES PREPEND "\"./")
list(TRANSFORM CACHED_FILES APPEND "\"")
list(JOIN CACHED_FILES ", " SITE_FILES)
configure_file(${WEB}/sw.js.in ${SITE}/sw.js @ONLY)
