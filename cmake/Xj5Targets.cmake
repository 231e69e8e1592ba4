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
    xj5_apply_unity_build(${target})
endfunction()

# Nearly every file of ours includes the framework's headers, and every test GoogleTest's: their inline and
# template code is compiled again in each file and costs far more than the file itself (under the sanitizers
# several times over). Compiled a few files at a time in one unit, that code is compiled once per batch.
# (A precompiled header of the framework was measured to cost more than it saves with GCC: loading it takes
# longer than parsing the headers.)
# Files of one batch share a unit: a file whose file-local names clash with another's goes to another lane with
# set_source_files_properties(<file> PROPERTIES XJ5_UNITY_LANE <n>) next to its target. Files of one lane are
# batched together, and lanes apart; SKIP_UNITY_BUILD_INCLUSION compiles a file on its own.
# GCC takes every file a unit includes for a header, and warns when a class there (a test of a fixture in an
# anonymous namespace) uses a file-local type; in a unity batch the file is a unit of its own, so it is not.
# The batches are our own rather than CMake's UNITY_BUILD: CMake's batch files include each source by its
# absolute path, so ccache could never reuse a batch compiled in another checkout (a clean clone, a worktree).
# Ours include by a path relative to the batch, the same in every checkout. They are written at the end of the
# directory's processing, so a SKIP_UNITY_BUILD_INCLUSION set after the target is made still counts.
function(xj5_apply_unity_build target)
    if(XJ5_UNITY_BUILD)
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL xj5_write_unity_batches [[${target}]])")
    endif()
endfunction()

function(xj5_write_unity_batches target)
    set(batch_size 16)
    get_target_property(sources ${target} SOURCES)
    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
    set(lanes "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated "${path}" GENERATED)
        if(skip OR generated)
            continue()
        endif()
        get_source_file_property(lane "${path}" XJ5_UNITY_LANE)
        if(NOT lane)
            set(lane 0)
        endif()
        list(APPEND lane_${lane} "${path}")
        list(APPEND lanes ${lane})
    endforeach()
    list(REMOVE_DUPLICATES lanes)
    foreach(lane IN LISTS lanes)
        set(prefix "batch_")
        if(NOT lane EQUAL 0)
            set(prefix "lane${lane}_batch_")
        endif()
        list(LENGTH lane_${lane} count)
        set(index 0)
        while(index LESS count)
            math(EXPR last "${index} + ${batch_size} - 1")
            if(last GREATER_EQUAL count)
                math(EXPR last "${count} - 1")
            endif()
            math(EXPR number "${index} / ${batch_size}")
            set(content "")
            foreach(position RANGE ${index} ${last})
                list(GET lane_${lane} ${position} path)
                file(RELATIVE_PATH relative "${batch_dir}" "${path}")
                string(APPEND content "#include \"${relative}\"\n")
                set_source_files_properties("${path}" PROPERTIES HEADER_FILE_ONLY ON)
            endforeach()
            # Rewritten only when its text changes, so configuring again rebuilds nothing.
            file(CONFIGURE OUTPUT "${batch_dir}/${prefix}${number}.cpp" CONTENT "${content}" @ONLY)
            target_sources(${target} PRIVATE "${batch_dir}/${prefix}${number}.cpp")
            math(EXPR index "${index} + ${batch_size}")
        endwhile()
    endforeach()
endfunction()

# One test executable per area; each test is registered with CTest.
function(xj5_add_test_executable target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(XJ5_THREADED_TESTS_ONLY)
        # The ThreadSanitizer build runs only the suites named Threaded...: the files without one are left out
        # of the programs that have such suites, rather than compiled for nothing.
        set(threaded_sources "")
        set(has_threaded OFF)
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.cpp$")
                file(STRINGS "${source}" threaded REGEX "^TEST(_F)? \\(Threaded")
                if(NOT threaded)
                    continue()
                endif()
                set(has_threaded ON)
            endif()
            list(APPEND threaded_sources "${source}")
        endforeach()
        if(has_threaded)
            set(sources ${threaded_sources})
        endif()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE xj5_test_main ${ARG_DEPENDS})
    target_compile_options(${target} PRIVATE ${XJ5_TEST_COMPILE_OPTIONS})
    xj5_apply_warnings(${target})
    # Listed when CTest runs, not right after linking: a fresh executable can still be held open for writing
    # by a process forked meanwhile, and running it then fails the build.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "XJ5_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
