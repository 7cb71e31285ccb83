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

# The layers and the test code are built as unity sources: a few files of one target
# compiled as one, so the headers they share are read, and the inline and template code
# they use is emitted, once per batch instead of once per file (a batch of eight costs
# well under half of what its files cost built alone). The files of a target then share one scope:
# two of them may not both define the same name in an anonymous namespace, nor may an
# earlier one's `using namespace` or namespace alias change what a later one's names
# mean. A file that does is listed in PALQUIN_UNITY_APART and built on its own (renaming
# the clash is the better fix), as are the heaviest Asio/Beast sources, whose batches
# would each need several GB of memory. scripts/test builds its clang tree without unity
# sources, so every file still compiles by itself with only the includes it names.
option(PALQUIN_UNITY_BUILD "Build the layers and the test code as unity sources of a few files" ON)
set(PALQUIN_UNITY_BATCH 8 CACHE STRING "Files per unity source of the test code")
# The layers' files are lighter: sixteen of them take about the memory of eight test files
# (under 2 GB), and cost a seventh less than two batches of eight.
set(PALQUIN_UNITY_LAYER_BATCH 16 CACHE STRING "Files per unity source of the layers")
set(PALQUIN_UNITY_APART
  src/Core/Views/Tabs/TabButtonMotion.cpp
  src/Platform/Console/LogConsole.cpp
  src/Platform/SignalR/AsioBeast.cpp
  src/Platform/SignalR/PlainTransport.cpp
  src/Platform/SignalR/TlsTransport.cpp
  src/Platform/UI/Gui.cpp
  src/Platform/UI/Input.cpp
  src/Platform/UI/TextLayout.cpp
  src/Presentation/HomePage/Dialogs/DailyRewardDialog/DailyRewardDialogBox.cpp
  src/Presentation/HomePage/Dialogs/GroupBadgeDialogBox.cpp
  src/Presentation/HomePage/Dialogs/NewsDialogBox.cpp
  src/Presentation/HomePage/Dialogs/ProfileDialogBox.cpp
  src/Presentation/HomePage/Dialogs/RedeemInviterCodeDialogBox.cpp
  src/Presentation/HomePage/Dialogs/RequestFriendlyGameDialogBox.cpp
  src/Presentation/HomePage/Dialogs/ReviewDialogBox.cpp
  src/Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.cpp
  src/Presentation/HomePage/Dialogs/SmallDialogs.cpp
  src/Presentation/HomePage/Dialogs/StickerDialogBox.cpp
  src/Presentation/HomePage/Dialogs/UserDialogBox.cpp
  src/Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.cpp
  src/Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.cpp
  src/Presentation/HomePage/HeaderStateUpdater.cpp
  src/Presentation/HomePage/Home/Event/EventMissionPopup.cpp
  src/Presentation/HomePage/Home/Friends/SearchUsersUI.cpp
  src/Presentation/HomePage/Home/FriendsAndRequesters/MyFriendsUI.cpp
  src/Presentation/HomePage/Home/GameStatus/GameStatusUI.cpp
  src/Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.cpp
  src/Presentation/HomePage/Home/RecordGame/RecordGameUI.cpp
  src/Presentation/HomePage/Settings/CreateQuizSettingsUI.cpp
  src/Presentation/HomePage/Settings/SettingsPages.cpp
  src/Services/ClientService.cpp
  src/Services/ContentService.cpp
  src/Services/GameEventsService.cpp
  src/Services/GameService.cpp
  src/Services/GroupGameService.cpp
  src/Services/GroupService.cpp
  src/Services/LeagueService.cpp
  src/Services/RealtimeInformativeGameService.cpp
  src/Services/RecordGameService.cpp
  src/Services/ShopService.cpp
  src/Services/StartupService.cpp
  src/Services/SupportService.cpp
  src/Services/UsersService.cpp
  src/Services/VideoService.cpp
  src/WebApi/GameApi.cpp
  src/WebApi/GroupGameApi.cpp
  src/WebApi/RealtimeInformativeGameApi.cpp
  src/WebApi/RecordGameApi.cpp
  tests/Core/Json/JsonStreamTest.cpp
  tests/Core/Persistent/StoreDataTest.cpp
  tests/Core/Views/TabsTest.cpp
  tests/Platform/DI/PartInjectorTest.cpp
  tests/Platform/Render/WindowTest.cpp
  tests/Presentation/HomePage/GroupsScreenshotTest.cpp
  tests/Presentation/HomePage/GroupsTabTest.cpp
  tests/Presentation/HomePage/RealTimeCompetitionUI/MatchPageTest.cpp
  tests/Presentation/HomePage/TurnDriverTest.cpp
  tests/Presentation/HomePage/WholeTurnTest.cpp
  tests/WebApi/Infrastructure/ReplyClassifierTest.cpp
  tests/WebApi/Models/WireRulesTest.cpp
  tests/support/LocalServer/WorldTables.cpp
  tests/support/LoopbackMediaTls.cpp
  tests/support/UiFixture.cpp)
list(TRANSFORM PALQUIN_UNITY_APART PREPEND "${PROJECT_SOURCE_DIR}/")
set_source_files_properties(${PALQUIN_UNITY_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# palquin_unity(<target> <batch>): builds the target from unity sources of <batch> files
# when they are on. In a unity source every .cpp is an included file, so GCC would take
# each file's own anonymous-namespace types held by its classes' members for a header's
# (-Wsubobject-linkage); a tree built with PALQUIN_UNITY_BUILD=OFF still warns of them.
function(palquin_unity target batch)
  if(PALQUIN_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# palquin_test_code(<target>): the test code's options, its unity sources, and its
# precompiled headers: the shared ones with GoogleTest and GoogleMock, made once in
# palquin_testsupport (the first test target) since the options differ from the layers'.
function(palquin_test_code target)
  target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:${PALQUIN_TEST_CXX_FLAGS}>")
  palquin_unity(${target} ${PALQUIN_UNITY_BATCH})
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
  palquin_unity(${target} ${PALQUIN_UNITY_LAYER_BATCH})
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
