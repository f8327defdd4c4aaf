# Files named here (names or patterns, from the folder's own) are compiled on
# their own in a batched (QK_UNITY) build: their file-local names clash with a
# neighbour's in one batch.
function(qk_separate)
  foreach(_pattern IN LISTS ARGN)
    file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_pattern})
    if(NOT _files)
      message(FATAL_ERROR "qk_separate: no file matches ${_pattern} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set_source_files_properties(${_files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# One static library per source folder: every .cpp of the folder, and of the sub-folders named in SUBDIRS,
# belongs to it, but those named in EXCLUDE (a program's entry).
function(qk_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;EXCLUDE" ${ARGN})
  set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_dir IN LISTS ARG_SUBDIRS)
    list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
  endforeach()
  file(GLOB _src CONFIGURE_DEPENDS ${_globs})
  foreach(_file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# One test binary per test folder, registered with CTest.
function(qk_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qk_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # Each test program keeps the embedded engine's lock and monitor files to
  # itself: one killed elsewhere on the machine holding the shared ones in
  # /tmp/firebird would stall every other.
  set(_lock ${CMAKE_BINARY_DIR}/tests/firebird-lock/${name})
  file(MAKE_DIRECTORY ${_lock})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QK_SOURCE_DIR=${PROJECT_SOURCE_DIR};QK_PROGRAM_DIR=${QK_PROGRAM_DIR};FIREBIRD_LOCK=${_lock}"
    TIMEOUT 900)
endfunction()

# A Google Benchmark binary; built only when the library is there and measured
# by bench/run. CTest runs each benchmark once, its figures unread, so that one
# whose set-up the code no longer accepts fails the suite instead of the next
# measurement. Each runs from the program folder, as the tests do: the schemas
# and the empty database template are made beside it first.
# It runs its benchmarks through bench/BenchRun.h, which fails the binary when
# a benchmark stops early; OWN_MAIN: its sources hold a main that calls it.
function(qk_benchmark name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT ARG_OWN_MAIN)
    list(APPEND _src ${PROJECT_SOURCE_DIR}/bench/BenchMain.cpp)
  endif()
  add_executable(${name} ${_src} ${PROJECT_SOURCE_DIR}/bench/BenchRun.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # A benchmark's files are few and each sets up a document of its own kind.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(${name} schemas empty_database)
  add_dependencies(benchmarks ${name})
  add_test(NAME ${name}_runs_to_its_end COMMAND ${name} --benchmark_min_time=0.001)
  set(_lock ${CMAKE_BINARY_DIR}/bench/firebird-lock/${name}-ctest)
  file(MAKE_DIRECTORY ${_lock})
  set_tests_properties(${name}_runs_to_its_end PROPERTIES WORKING_DIRECTORY ${QK_PROGRAM_DIR}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QK_SOURCE_DIR=${PROJECT_SOURCE_DIR};QK_PROGRAM_DIR=${QK_PROGRAM_DIR};FIREBIRD_LOCK=${_lock}"
    TIMEOUT 900)
endfunction()
