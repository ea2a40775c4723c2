# A JDK for the JNI bridge: javac, and the JNI headers and libjvm of the same JDK (classes
# compiled by one JDK's javac must load in the JVM the tests start). Sets QUORVANE_JDK_FOUND.
# Without one, the bridge and its tests are left out, except in CI, which must run them.
# A cross build leaves them out too: this machine's JDK is of its own processor, and the
# bridge is tested in the native build.
if(CMAKE_CROSSCOMPILING)
  set(QUORVANE_JDK_FOUND FALSE)
  message(STATUS "Cross build: the JNI bridge and its tests are left out")
  return()
endif()
find_package(Java 11 COMPONENTS Development)
if(Java_JAVAC_EXECUTABLE)
  get_filename_component(_quorvane_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(_quorvane_jdk "${_quorvane_javac}" DIRECTORY)
  get_filename_component(_quorvane_jdk "${_quorvane_jdk}" DIRECTORY)
  set(JAVA_HOME "${_quorvane_jdk}")
  find_package(JNI COMPONENTS JVM)
endif()
if(Java_FOUND AND JNI_FOUND)
  set(QUORVANE_JDK_FOUND TRUE)
  message(STATUS "JDK for the JNI bridge: ${JAVA_HOME}")
elseif(DEFINED ENV{CI})
  message(FATAL_ERROR "No JDK (javac, jni.h, libjvm): CI runs the JNI bridge's tests; scripts/install-deps installs one")
else()
  set(QUORVANE_JDK_FOUND FALSE)
  message(STATUS "No JDK: the JNI bridge and its tests are left out of this build (scripts/install-deps installs one)")
endif()
