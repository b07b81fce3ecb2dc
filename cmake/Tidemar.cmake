# Shared build rules: warnings, sanitizers and the four kinds of unit (library,
# test program, benchmark, fuzz target) every folder's CMakeLists.txt uses.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_library(tidemar_options INTERFACE)
target_compile_options(tidemar_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<BOOL:${TIDEMAR_WERROR}>:-Werror>)
target_include_directories(tidemar_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(tidemar_options INTERFACE Threads::Threads)
if(TIDEMAR_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(tidemar_options INTERFACE ${_san})
  target_link_options(tidemar_options INTERFACE ${_san})
  target_compile_definitions(tidemar_options INTERFACE TIDEMAR_SANITIZE=1)
endif()

if(TIDEMAR_FUZZ)
  # Every library of the fuzz build is instrumented for coverage and checked by both
  # sanitizers, so the fuzzers see and catch what happens inside them.
  set(_fz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
          -fno-sanitize-recover=undefined)
  target_compile_options(tidemar_options INTERFACE ${_fz})
  target_link_options(tidemar_options INTERFACE -fsanitize=address,undefined)
endif()

# tidemar_library(<name> [DEPS <targets...>] [PKG <pkg-config modules...>])
# One library from the *.cpp files of the calling folder (not its children).
function(tidemar_library name)
  cmake_parse_arguments(A "" "" "DEPS;PKG;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC tidemar_options ${A_DEPS})
  if(A_PKG)
    pkg_check_modules(${name}_pkg REQUIRED IMPORTED_TARGET ${A_PKG})
    target_link_libraries(${name} PUBLIC PkgConfig::${name}_pkg)
  endif()
endfunction()

# tidemar_test(<name> DEPS <targets...>)
# One GoogleTest program from the *.cpp files of the calling folder, registered
# with ctest as a whole: a process per case would pay the start-up (about a
# second for a screen test) more often than most cases take to run. A program of
# many files is split into shards of about ten files' worth that run side by side.
# Each run gets an empty scratch folder of its own as working directory (tests
# write under a temporary folder, never where they run; scripts/test.sh checks)
# and TIDEMAR_TEST_DATA pointing at tests/data and TIDEMAR_NO_SYNC set: the record
# files skip the disk flush (power cuts are simulated by the storage tests
# instead). One case:
#   GTEST_FILTER='Crypto.*' ctest --preset test -R test_platform_base
function(tidemar_test name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tidemar_options ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A unity build includes the test files into one, so gcc takes them for headers and
  # warns of every test whose fixture sits in a file's anonymous namespace.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  list(LENGTH A_SOURCES files)
  math(EXPR shards "(${files} + 9) / 10")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(test ${name})
    if(shards GREATER 1)
      set(test ${name}/${i})
    endif()
    set(scratch ${CMAKE_BINARY_DIR}/scratch/${name}.${i})
    file(MAKE_DIRECTORY ${scratch})
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${scratch})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};TIDEMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;TIDEMAR_NO_SYNC=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
      TIMEOUT 600)
  endforeach()
endfunction()

# tidemar_bench(<name> DEPS <targets...>)
function(tidemar_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tidemar_options ${A_DEPS} benchmark::benchmark)
endfunction()

# tidemar_fuzz(<name> DEPS <targets...>)
# One libFuzzer program from the *.cpp files of the calling folder. Its seed corpus is
# the folder's corpus/ (scripts/fuzz.sh reads it, and writes what it finds elsewhere).
function(tidemar_fuzz name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tidemar_options ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

if(TIDEMAR_TESTS)
  find_package(GTest REQUIRED)
endif()
