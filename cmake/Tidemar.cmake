# Shared build rules: warnings, sanitizers and the three kinds of unit
# (library, test program, benchmark) every folder's CMakeLists.txt uses.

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
# One GoogleTest program from the *.cpp files of the calling folder; each test
# case is registered with ctest. Tests run with the working directory set to a
# scratch folder of their own, TIDEMAR_TEST_DATA pointing at tests/data and
# TIDEMAR_NO_SYNC set: the record files skip the disk flush (power cuts are
# simulated by the storage tests instead).
function(tidemar_test name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tidemar_options ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TIDEMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;TIDEMAR_NO_SYNC=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
               TIMEOUT 120)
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

if(TIDEMAR_TESTS)
  find_package(GTest REQUIRED)
endif()
