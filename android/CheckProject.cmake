# cmake -DROOT=<repository> -P CheckProject.cmake: the Android project's settings that a phone or
# the store needs, which no build runs here. Fails with what is wrong:
# - the activity handles the configuration changes that would otherwise recreate it mid-round
#   (a language change among them);
# - the manifest's orientation is the one SDL's orientation hint asks for;
# - the launcher icon is named;
# - targetSdk and compileSdk 35 or later, NDK r28 or later, Android Gradle plugin 8.5.1 or later
#   (16 KB-aligned native libraries).
cmake_minimum_required(VERSION 3.25)
set(problems)
file(READ "${ROOT}/android/app/src/main/AndroidManifest.xml" manifest)
file(READ "${ROOT}/android/app/build.gradle" app_gradle)
file(READ "${ROOT}/android/build.gradle" root_gradle)

if(manifest MATCHES "android:configChanges=\"([^\"]*)\"")
  string(REPLACE "|" ";" changes "${CMAKE_MATCH_1}")
  foreach(needed orientation screenSize screenLayout smallestScreenSize keyboard keyboardHidden
                 navigation uiMode density locale layoutDirection)
    if(NOT needed IN_LIST changes)
      list(APPEND problems "the activity does not handle '${needed}' changes (configChanges)")
    endif()
  endforeach()
else()
  list(APPEND problems "the activity has no configChanges")
endif()

if(NOT manifest MATCHES "android:icon=\"@mipmap/ic_launcher\"")
  list(APPEND problems "the application names no launcher icon (@mipmap/ic_launcher)")
endif()

# SDL's orientation hint and the manifest orientation it amounts to (keyed by its sorted words).
file(GLOB_RECURSE native "${ROOT}/android/app/src/main/cpp/*.cpp" "${ROOT}/app/*.cpp")
set(hint)
foreach(src IN LISTS native)
  file(READ "${src}" text)
  if(text MATCHES "SDL_HINT_ORIENTATIONS, \"([^\"]*)\"")
    set(hint "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(orientation_for_Portrait portrait)
set(orientation_for_Portrait_PortraitUpsideDown sensorPortrait)
set(orientation_for_LandscapeLeft landscape)
set(orientation_for_LandscapeLeft_LandscapeRight sensorLandscape)
string(REPLACE " " ";" hint_words "${hint}")
list(SORT hint_words)
list(JOIN hint_words "_" hint_key)
if(NOT hint)
  list(APPEND problems "no SDL_HINT_ORIENTATIONS in the Android sources")
elseif(NOT DEFINED orientation_for_${hint_key})
  list(APPEND problems "the orientation hint '${hint}' has no manifest orientation here")
elseif(NOT manifest MATCHES "android:screenOrientation=\"${orientation_for_${hint_key}}\"")
  list(APPEND problems "SDL's orientation hint '${hint}' wants screenOrientation=\"${orientation_for_${hint_key}}\"")
endif()

foreach(key targetSdk compileSdk)
  if(NOT app_gradle MATCHES "${key} ([0-9]+)")
    list(APPEND problems "build.gradle sets no ${key}")
  elseif(CMAKE_MATCH_1 LESS 35)
    list(APPEND problems "${key} ${CMAKE_MATCH_1} is below 35")
  endif()
endforeach()
if(NOT app_gradle MATCHES "ndkVersion '([0-9]+)\\.")
  list(APPEND problems "build.gradle names no NDK version")
elseif(CMAKE_MATCH_1 LESS 28)
  list(APPEND problems "NDK ${CMAKE_MATCH_1} is older than r28")
endif()
if(NOT root_gradle MATCHES "'com.android.application' version '([0-9.]+)'")
  list(APPEND problems "android/build.gradle names no Android Gradle plugin version")
elseif(CMAKE_MATCH_1 VERSION_LESS 8.5.1)
  list(APPEND problems "the Android Gradle plugin ${CMAKE_MATCH_1} is older than 8.5.1")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The Android project:\n  ${text}")
endif()
message(STATUS "The Android project's settings hold")
