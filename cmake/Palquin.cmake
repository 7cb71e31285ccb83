# Helpers that turn folders into targets.

# The standard library and the heavy third-party headers, precompiled once (in
# palquin_platform, the first target) and reused by every other target: they all
# build with the same flags. Only headers that never change belong here.
set(PALQUIN_PRECOMPILED_HEADERS
  <algorithm> <any> <array> <atomic> <charconv> <chrono> <cmath> <coroutine> <cstdint> <deque>
  <exception> <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span>
  <sstream> <stdexcept> <string> <string_view> <tuple> <type_traits> <unordered_map> <utility>
  <variant> <vector>
  <boost/describe.hpp> <boost/json/value.hpp> <boost/mp11/algorithm.hpp> <fmt/format.h>)

# palquin_precompiled_headers(<target>): gives the target the shared precompiled headers.
function(palquin_precompiled_headers target)
  if(target STREQUAL "palquin_platform")
    target_precompile_headers(${target} PRIVATE ${PALQUIN_PRECOMPILED_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM palquin_platform)
  endif()
endfunction()

# Test code (the shared fixtures, the local world, the test programs) builds with its
# own options outside Debug builds: optimised a little, with line tables only, which
# takes about half the compile time of -O2 -g and a quarter of the object size, and a
# failed test still names its file and line. Debug builds keep their own flags: at -O0
# (scripts/test's sanitizer build, already line tables only) -O1 costs more than it saves.
set(PALQUIN_TEST_CXX_FLAGS "-O1;-g1" CACHE STRING
    "Compile options of the test code in builds other than Debug (a list)")
set(PALQUIN_TEST_PRECOMPILED_HEADERS ${PALQUIN_PRECOMPILED_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)

# palquin_test_code(<target>): the test code's options, and its precompiled headers:
# the shared ones with GoogleTest and GoogleMock, made once in palquin_testsupport
# (the first test target) since the options differ from the layers'.
function(palquin_test_code target)
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:${PALQUIN_TEST_CXX_FLAGS}>")
  if(target STREQUAL "palquin_testsupport")
    target_precompile_headers(${target} PRIVATE ${PALQUIN_TEST_PRECOMPILED_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM palquin_testsupport)
  endif()
endfunction()

# palquin_layer(<target> <folder under src>...): a static library of every .cpp below the folders.
function(palquin_layer target)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${placeholder}" "// ${target} has no sources yet.\n")
    set(sources "${placeholder}")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  palquin_precompiled_headers(${target})
endfunction()

# Shared fixtures: the loopback servers, the virtual-time runtime, widget helpers.
function(palquin_test_support)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/support/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/support/LocalServer/")
  if(NOT sources)
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/palquin_testsupport_empty.cpp")
    file(WRITE "${placeholder}" "// no shared fixtures yet.\n")
    set(sources "${placeholder}")
  endif()
  add_library(palquin_testsupport STATIC ${sources})
  target_include_directories(palquin_testsupport PUBLIC "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(palquin_testsupport PUBLIC palquin_platform GTest::gtest GTest::gmock)
  palquin_test_code(palquin_testsupport)
endfunction()

# The scripted local server: a library that end-to-end tests start in process, and
# the program palquin-local-server that scripts/run starts beside the app.
function(palquin_local_server)
  set(dir "${PROJECT_SOURCE_DIR}/tests/support/LocalServer")
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/ServerMain\\.cpp$")
  add_library(palquin_localserver STATIC ${sources})
  target_link_libraries(palquin_localserver PUBLIC palquin_testsupport palquin_webapi)
  palquin_test_code(palquin_localserver)
  add_executable(palquin-local-server "${dir}/ServerMain.cpp")
  target_link_libraries(palquin-local-server PRIVATE palquin_localserver)
  palquin_test_code(palquin-local-server)
endfunction()

# palquin_tests(<layer folder> <library>): one test executable per module folder
# tests/<layer>/<module>, plus one for files lying directly in tests/<layer>.
function(palquin_tests layer library)
  set(root "${PROJECT_SOURCE_DIR}/tests/${layer}")
  if(NOT IS_DIRECTORY "${root}")
    return()
  endif()
  string(TOLOWER "${layer}" layer_lower)
  # The bodies of the layer's shared fixtures (any *Fixture.cpp below it) are built once,
  # into one library every test program of the layer links.
  file(GLOB_RECURSE fixtures CONFIGURE_DEPENDS "${root}/*Fixture.cpp")
  if(fixtures)
    set(fixture_library "palquin_${layer_lower}_fixtures")
    add_library(${fixture_library} STATIC ${fixtures})
    target_link_libraries(${fixture_library} PUBLIC ${library} palquin_testsupport)
    palquin_test_code(${fixture_library})
    set(library "${library};${fixture_library}")
  endif()
  file(GLOB top CONFIGURE_DEPENDS "${root}/*.cpp")
  list(FILTER top EXCLUDE REGEX "Fixture\\.cpp$")
  if(top)
    _palquin_test_exe("test_${layer_lower}" "${library}" ${top})
  endif()
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${root}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}")
      get_filename_component(module "${child}" NAME)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${child}/*.cpp")
      list(FILTER sources EXCLUDE REGEX "Fixture\\.cpp$")
      if(sources)
        string(TOLOWER "${module}" module_lower)
        _palquin_test_exe("test_${layer_lower}_${module_lower}" "${library}" ${sources})
      endif()
    endif()
  endforeach()
endfunction()

function(_palquin_test_exe name library)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${library} palquin_testsupport GTest::gtest_main GTest::gmock)
  palquin_test_code(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()

# Every bench/<name>.cpp becomes bench_<name>.
function(palquin_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/bench/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(stem "${source}" NAME_WE)
    add_executable(bench_${stem} "${source}")
    target_link_libraries(bench_${stem} PRIVATE palquin_presentation benchmark::benchmark)
    palquin_precompiled_headers(bench_${stem})
    if(TARGET palquin_testsupport)
      target_link_libraries(bench_${stem} PRIVATE palquin_testsupport)
    endif()
    # The start-up benchmark runs the app against the local world.
    if(TARGET palquin_localserver)
      target_link_libraries(bench_${stem} PRIVATE palquin_localserver)
    endif()
  endforeach()
endfunction()

# Every tests/fuzz/<name>.cpp becomes fuzz_<name>, a libFuzzer program; the target
# palquin_fuzz builds them all (and only what they link).
function(palquin_fuzz_targets)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp")
  add_custom_target(palquin_fuzz)
  foreach(source IN LISTS sources)
    get_filename_component(stem "${source}" NAME_WE)
    add_executable(fuzz_${stem} "${source}")
    target_link_libraries(fuzz_${stem} PRIVATE palquin_services)
    target_include_directories(fuzz_${stem} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
    palquin_precompiled_headers(fuzz_${stem})
    add_dependencies(palquin_fuzz fuzz_${stem})
  endforeach()
endfunction()
