# Unity builds: the C++ sources of each library and program are compiled a batch at a time,
# each batch one translation unit that includes its sources. The headers every source includes
# are then parsed, and their templates and inline functions compiled, once a batch rather
# than once a source (docs/build.md has the figures).
#
# How a source finds its batch: a target of N sources gets G batches, G the smallest power of
# two with N / G <= KS_UNITY_BATCH, and a source goes to the batch its path (from the project's
# root) hashes to. A batch's members depend only on their own paths and on G, so a new source
# joins one batch and moves no other source, and when G doubles each batch splits in two: no
# two sources that were apart come together. Two sources of a batch share one translation unit,
# so their file-local names (an anonymous namespace, a static function) must differ: a clash
# is a compile error in the new source's own batch. A source that cannot join one goes in
# KS_UNITY_ALONE below; CMake also leaves out any source with compile options of its own.

# The sources compiled alone, each with why: a file-local name of a neighbour's, used too
# widely to rename in passing, or macros the sources after them must not see.
set(KS_UNITY_ALONE
  # kMail and makeApplication, as the folder's scene fixture names them.
  platform/welkin/tests/WKProcessLifeCycleTests.cpp
  # events(), as WKSceneTransactionGroupTests.cpp names it.
  platform/welkin/tests/WKSceneTransactionTests.cpp
  # restart(), as KSFUserAuthenticationControllerTests.cpp names it.
  platform/kestrinefoundation/tests/KSFLockOutControllerTests.cpp
  # The X11 headers (also through SDL's window-system header) define macros such as None and
  # Bool, which would rename what the sources after them declare.
  tools/kestrine/window/DeviceWindows.cpp
  tools/kestrine/window/DisplayWindow.cpp
  tools/kestrine/window/WindowLibrary.cpp
  tools/kestrine/window/X11Connection.cpp
  tools/kestrinectl/tests/VirtualDesktop.cpp
)

option(KS_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KS_UNITY_BATCH 8 CACHE STRING "The largest average number of sources in a unity batch")

function(_ks_unity_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _ks_unity_targets(${subdir} subdir_targets)
    list(APPEND targets ${subdir_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# ks_unity_build(): sets the batches of every target defined so far (the top folder calls it
# last), but for a target whose KS_UNITY_BUILD property is OFF: its sources compile alone.
function(ks_unity_build)
  if(NOT KS_UNITY_BUILD)
    return()
  endif()
  _ks_unity_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(batched ${target} KS_UNITY_BUILD)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR batched STREQUAL "OFF")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(cpp_sources "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.cpp$" AND NOT source MATCHES "\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE source)
        list(APPEND cpp_sources ${source})
      endif()
    endforeach()
    list(LENGTH cpp_sources count)
    if(count LESS 2)
      continue()
    endif()
    set(batches 1)
    math(EXPR limit "${batches} * ${KS_UNITY_BATCH}")
    while(count GREATER limit)
      math(EXPR batches "${batches} * 2")
      math(EXPR limit "${batches} * ${KS_UNITY_BATCH}")
    endwhile()
    foreach(source IN LISTS cpp_sources)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
      if(path IN_LIST KS_UNITY_ALONE)
        continue()
      endif()
      string(MD5 hash "${path}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR batch "0x${hash} % ${batches}")
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "batch${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
