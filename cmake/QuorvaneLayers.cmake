# Libraries that the build keeps in their layers.
#
# A folder with a CMakeLists.txt that calls quorvane_library() is one static library. Its sources
# and headers are the files in the folder and in those of its subfolders that have no
# CMakeLists.txt of their own; a subfolder that has one is a library of its own and is added by
# its parent. A new folder under game/ joins the game's library; a new engine folder or backend
# needs only its CMakeLists.txt.
#
# Every library's headers are staged, as links that keep their paths ("engine/core/World.h"),
# under <build>/layers/<library>/. A library's include path is its own stage and the stages of
# the libraries it links, nothing else: a header of a layer above, or of a backend it does not
# link, is not found and the include does not compile.

set(QUORVANE_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# The files matching `pattern` in `dir` and in its subfolders that are not libraries themselves.
function(quorvane_own_files out dir pattern)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/${pattern})
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND NOT EXISTS ${entry}/CMakeLists.txt)
      quorvane_own_files(more ${entry} ${pattern})
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# quorvane_library(NAME [EXCLUDE file.cpp ...] [PUBLIC lib ...] [PRIVATE lib ...])
# Called in the folder's own CMakeLists.txt.
function(quorvane_library name)
  cmake_parse_arguments(Q "" "" "EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  quorvane_own_files(srcs ${dir} "*.cpp")
  foreach(x ${Q_EXCLUDE})
    list(REMOVE_ITEM srcs ${dir}/${x})
  endforeach()
  if(NOT srcs)
    # A folder still being written: keep the target so that everything else configures.
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(${name} STATIC ${srcs})

  set(stage ${QUORVANE_LAYERS_DIR}/${name})
  file(REMOVE_RECURSE ${stage})
  quorvane_own_files(headers ${dir} "*.h")
  foreach(h ${headers})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    get_filename_component(folder ${stage}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${h} ${stage}/${rel} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${stage})
  target_include_directories(${name} PUBLIC ${stage})
  target_link_libraries(${name} PUBLIC ${Q_PUBLIC} PRIVATE ${Q_PRIVATE})

  file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
