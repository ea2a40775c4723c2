# The engine and game sources of libmain, from QUORVANE_ROOT: every platform-free engine folder,
# the JNI bridge, the game, and the desktop pieces that serve a phone as well. The desktop build's
# tests check that every file named here exists (CheckSources.cmake).
set(QUORVANE_ANDROID_SOURCES)
foreach(dir engine/core engine/physics engine/render engine/ui engine/audio engine/jni game)
  file(GLOB_RECURSE found "${QUORVANE_ROOT}/${dir}/*.cpp")
  list(APPEND QUORVANE_ANDROID_SOURCES ${found})
endforeach()
foreach(file desktop/FramePacer desktop/LanguageNames desktop/StandInAdService
             desktop/sdl/EventTranslator desktop/sdl/PreferredLanguage)
  list(APPEND QUORVANE_ANDROID_SOURCES "${QUORVANE_ROOT}/engine/${file}.cpp")
endforeach()
