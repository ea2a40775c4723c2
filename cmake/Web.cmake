# The browser build: emscripten (emcmake), with the libraries scripts/web-deps built from Debian's
# sources into the web cache. pkg-config finds SDL2, Bullet, FreeType and utf8proc there
# (scripts/web points PKG_CONFIG_LIBDIR at them); GLM, nlohmann-json and stb are the cache's
# links to Debian's headers, so no other system header is ever seen by the compiler.
set(QUORVANE_WEB_CACHE "" CACHE PATH "The web cache folder scripts/web-deps prints")
if(NOT IS_DIRECTORY "${QUORVANE_WEB_CACHE}/headers")
  message(FATAL_ERROR "QUORVANE_WEB_CACHE (${QUORVANE_WEB_CACHE}) has no headers: run scripts/web build")
endif()
# pkg-config names the libraries by -l (the toolchain's find_library looks only inside
# emscripten's own sysroot): their folders are added to every link.
file(STRINGS "${QUORVANE_WEB_CACHE}/prefixes" quorvane_web_prefixes)
foreach(prefix ${quorvane_web_prefixes})
  link_directories(${prefix}/lib)
endforeach()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET GLOBAL libutf8proc)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${QUORVANE_WEB_CACHE}/headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${QUORVANE_WEB_CACHE}/headers)
quorvane_dependency(bullet LINK PkgConfig::BULLET)
quorvane_dependency(freetype LINK PkgConfig::FREETYPE)
quorvane_dependency(utf8proc LINK PkgConfig::UTF8PROC)
quorvane_dependency(stb INCLUDE ${QUORVANE_WEB_CACHE}/headers/stb)
set(QUORVANE_JDK_FOUND FALSE)
quorvane_dependency(sdl2 LINK PkgConfig::SDL2)
# Emscripten's own OpenAL (on Web Audio) and GL (WebGL 2): its libraries, linked by name.
quorvane_dependency(openal LINK -lopenal)
quorvane_dependency(gl)
# The game throws and catches C++ exceptions (a bad save, a component that fails): WebAssembly's
# own exception handling, which every browser with WebGL 2 has.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Standard headers emscripten's libc++ lacks (cmake/web-compat/ says which and why).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-compat)

# What every page module links with: WebGL 2 only, a heap that grows, IndexedDB, the few runtime
# functions the page calls, and the fonts (subset by packaging/web into QUORVANE_WEB_FONTS) in
# the module's data file where the game looks for fonts.
set(QUORVANE_WEB_FONTS ${CMAKE_BINARY_DIR}/web-fonts)
function(quorvane_web_module target)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -lidbfs.js
    --preload-file ${QUORVANE_WEB_FONTS}@/usr/share/fonts/quorvane)
  add_dependencies(${target} quorvane_web_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QUORVANE_WEB_FONTS}/DejaVuSans-Bold.ttf)
endfunction()
