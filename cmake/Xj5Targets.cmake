# Common settings of the project's own targets.

# An area library: its sources are globbed so a new file needs no CMake edit; public headers are
# included as "area/File.h" from src/.
function(xj5_add_area_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    xj5_apply_warnings(${target})
endfunction()

function(xj5_apply_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Werror)
endfunction()

# One test executable per area; each test is registered with CTest.
function(xj5_add_test_executable target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE xj5_test_main ${ARG_DEPENDS})
    xj5_apply_warnings(${target})
    # Listed when CTest runs, not right after linking: a fresh executable can still be held open for writing
    # by a process forked meanwhile, and running it then fails the build.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "XJ5_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
