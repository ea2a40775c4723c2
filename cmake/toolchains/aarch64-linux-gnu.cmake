# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler (crossbuild-essential-arm64)
# against the arm64 libraries of a multiarch system (dpkg --add-architecture arm64). Programs
# built with it run on this machine through qemu-user (ctest and gtest's discovery use the
# emulator below). scripts/cross-arm64 configures, builds and runs with it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and their pkg-config files come from the arm64 side only; headers that are the same
# for every processor (glm, nlohmann-json) are found where they are. QUORVANE_PKG_CONFIG_DIRS
# names folders looked in first: libraries built from source (scripts/build-bullet).
set(QUORVANE_PKG_CONFIG_DIRS "" CACHE STRING "pkg-config folders looked in before the system's")
# The compiler checks read this file again in a project of their own (and in this process).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVANE_PKG_CONFIG_DIRS)
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVANE_PKG_CONFIG_DIRS}:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

find_program(QUORVANE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(QUORVANE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVANE_QEMU_AARCH64})
endif()
