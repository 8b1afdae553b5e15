# Libraries of the resource layer (engine/src/resources): XML, zlib, PNG.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_package(Threads REQUIRED)
target_link_libraries(engine PRIVATE PkgConfig::PUGIXML PNG::PNG ZLIB::ZLIB Threads::Threads)
