# cmake -DSOURCE=<repository> -DBINARY=<folder> -DCC=.. -DCXX=.. [-DLAUNCHER=ccache] [-DJOBS=n]
#       -P Run.cmake
# Configures the repository for Android with this machine's compiler in BINARY and links
# libmain.so: every source it needs must be in the project's libraries, every symbol defined,
# apart from the list next to this file. Fails with the linker's words when not.
foreach(v SOURCE BINARY CC CXX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "Run.cmake needs -D${v}=...")
  endif()
endforeach()
if(NOT DEFINED JOBS)
  set(JOBS 2)
endif()
# Unoptimised and without debug information: only the link is of interest, and it is quick so.
set(args -S "${SOURCE}" -B "${BINARY}" -DQUORVANE_PLATFORM=android -DCMAKE_BUILD_TYPE=Debug
         -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0
         -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX})
if(LAUNCHER)
  list(APPEND args -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Configuring the Android link check failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}" --target main -j${JOBS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "libmain.so does not build or link:\n${err}\n${out}")
endif()
message(STATUS "libmain.so links with every symbol defined: ${BINARY}")
