# The libraries the engine builds on, each under one name that the engine's folders link:
#
#   quorvane::bullet  quorvane::freetype  quorvane::utf8proc  quorvane::stb  quorvane::jni
#   quorvane::sdl2  quorvane::openal  quorvane::gl            (the backends' ones)
#   glm::glm  nlohmann_json::nlohmann_json
#
# The desktop takes them from the system through pkg-config; quorvane::gl is libepoxy there, and
# the backends' three are opened on their first call (engine/desktop/ondemand). The
# browser build takes them from the web cache (cmake/Web.cmake).
# Android builds them from the sources under QUORVANE_THIRD_PARTY (android/third_party/README.md;
# nothing is downloaded) and draws with the system's GLES 3.0 directly. The Android link check
# (QUORVANE_PLATFORM=android with this machine's compiler) takes the system's libraries like the
# desktop, with GLES 3.0 from libGLESv2, and the JDK's jni.h.

function(quorvane_dependency name)
  cmake_parse_arguments(Q "" "" "LINK;INCLUDE" ${ARGN})
  add_library(quorvane_dep_${name} INTERFACE)
  if(Q_LINK)
    target_link_libraries(quorvane_dep_${name} INTERFACE ${Q_LINK})
  endif()
  if(Q_INCLUDE)
    target_include_directories(quorvane_dep_${name} SYSTEM INTERFACE ${Q_INCLUDE})
  endif()
  add_library(quorvane::${name} ALIAS quorvane_dep_${name})
endfunction()

if(QUORVANE_PLATFORM STREQUAL "web")
  # The browser build: the libraries scripts/web-deps built with emscripten (cmake/Web.cmake).
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
  return()
endif()

if(QUORVANE_PLATFORM STREQUAL "android" AND ANDROID)
  set(QUORVANE_THIRD_PARTY "${PROJECT_SOURCE_DIR}/android/third_party" CACHE PATH "Sources of the Android build's libraries")
  set(tp "${QUORVANE_THIRD_PARTY}")
  if(NOT EXISTS "${tp}/SDL2/CMakeLists.txt")
    message(FATAL_ERROR "No SDL2 source under ${tp}: android/third_party/README.md lists what goes there")
  endif()

  set(SDL_SHARED ON CACHE BOOL "" FORCE)
  set(SDL_STATIC OFF CACHE BOOL "" FORCE)
  add_subdirectory("${tp}/SDL2" third_party/SDL2)

  set(BUILD_BULLET2_DEMOS OFF CACHE BOOL "" FORCE)
  set(BUILD_CPU_DEMOS OFF CACHE BOOL "" FORCE)
  set(BUILD_EXTRAS OFF CACHE BOOL "" FORCE)
  set(BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
  set(BUILD_OPENGL3_DEMOS OFF CACHE BOOL "" FORCE)
  set(BUILD_BULLET3 OFF CACHE BOOL "" FORCE)
  set(BUILD_PYBULLET OFF CACHE BOOL "" FORCE)
  set(USE_GRAPHICAL_BENCHMARK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${tp}/bullet3" third_party/bullet3 EXCLUDE_FROM_ALL)

  set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
  set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
  set(ALSOFT_TESTS OFF CACHE BOOL "" FORCE)
  set(ALSOFT_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory("${tp}/openal-soft" third_party/openal-soft EXCLUDE_FROM_ALL)

  set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
  set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
  add_subdirectory("${tp}/freetype" third_party/freetype EXCLUDE_FROM_ALL)

  set(UTF8PROC_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory("${tp}/utf8proc" third_party/utf8proc EXCLUDE_FROM_ALL)

  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${tp}/glm")
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES "${tp}/json/single_include")

  quorvane_dependency(bullet LINK BulletDynamics BulletCollision LinearMath INCLUDE "${tp}/bullet3/src")
  quorvane_dependency(freetype LINK freetype)
  quorvane_dependency(utf8proc LINK utf8proc INCLUDE "${tp}/utf8proc")
  quorvane_dependency(stb INCLUDE "${tp}/stb")
  quorvane_dependency(jni) # the NDK's own jni.h
  set(QUORVANE_JDK_FOUND TRUE)
  quorvane_dependency(sdl2 LINK SDL2::SDL2)
  # openal-soft 1.19 names its target OpenAL (the OpenAL::OpenAL alias came later) and gives it
  # no include path of its own.
  quorvane_dependency(openal LINK OpenAL INCLUDE "${tp}/openal-soft/include")
  quorvane_dependency(gl LINK GLESv3 EGL)
  quorvane_dependency(android LINK android log)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET GLOBAL libutf8proc)
quorvane_dependency(bullet LINK PkgConfig::BULLET)
quorvane_dependency(freetype LINK PkgConfig::FREETYPE)
quorvane_dependency(utf8proc LINK PkgConfig::UTF8PROC)
quorvane_dependency(stb INCLUDE /usr/include/stb)

include(${CMAKE_CURRENT_LIST_DIR}/Jdk.cmake)
if(QUORVANE_JDK_FOUND)
  quorvane_dependency(jni LINK JNI::JNI)
elseif(QUORVANE_PLATFORM STREQUAL "android")
  message(FATAL_ERROR "The Android link check needs a JDK's jni.h (scripts/install-deps installs one)")
endif()

if(QUORVANE_BACKENDS)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET GLOBAL openal)
  if(QUORVANE_PLATFORM STREQUAL "android")
    quorvane_dependency(sdl2 LINK PkgConfig::SDL2)
    quorvane_dependency(openal LINK PkgConfig::OPENAL)
    pkg_check_modules(GLES REQUIRED IMPORTED_TARGET GLOBAL glesv2 egl)
    quorvane_dependency(gl LINK PkgConfig::GLES)
    # liblog's and libandroid's declarations, for what the NDK's headers would give.
    quorvane_dependency(android INCLUDE ${PROJECT_SOURCE_DIR}/android/linkcheck/include)
  else()
    # The desktop: their headers, and their calls through engine/desktop/ondemand, which opens
    # each library on its first call (a headless run maps none of them).
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
    quorvane_dependency(sdl2 INCLUDE ${SDL2_INCLUDE_DIRS} LINK quorvane_ondemand)
    target_compile_options(quorvane_dep_sdl2 INTERFACE ${SDL2_CFLAGS_OTHER})
    quorvane_dependency(openal INCLUDE ${OPENAL_INCLUDE_DIRS} LINK quorvane_ondemand)
    quorvane_dependency(gl INCLUDE ${EPOXY_INCLUDE_DIRS} LINK quorvane_ondemand)
  endif()
endif()
