# JUCE's modules are compiled once into two static libraries:
#   xj5_juce_core - the non-GUI modules, for the protocol and model code;
#   xj5_juce_gui  - the GUI modules on top of it, for the views.
# JUCE's module targets are INTERFACE libraries that carry their sources, so linking them
# directly into several of our targets would compile JUCE again for each. Instead we take
# each module's sources, definitions and system libraries and own them here.

set(XJ5_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_XSHM=0
    JUCE_DISABLE_JUCE_VERSION_PRINTING=1
    # Impulse responses are read from WAV files only; Debian's JUCE leaves the FLAC and Ogg Vorbis
    # codecs to system libraries we would otherwise have to link for nothing.
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

function(xj5_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;DEPENDS" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(c|cpp)$")
        target_sources(${target} PRIVATE ${sources})

        get_target_property(defs ${module} INTERFACE_COMPILE_DEFINITIONS)
        target_compile_definitions(${target} PUBLIC ${defs})

        get_target_property(dirs ${module} INTERFACE_INCLUDE_DIRECTORIES)
        target_include_directories(${target} SYSTEM PUBLIC ${dirs})

        # Keep system libraries; drop the other JUCE modules, which bring their sources along.
        get_target_property(libs ${module} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs)
            if(NOT lib MATCHES "^juce_" AND NOT lib MATCHES "^juce::juce_")
                target_link_libraries(${target} PUBLIC ${lib})
            elseif(lib STREQUAL "juce::juce_atomic_wrapper")
                target_link_libraries(${target} PUBLIC ${lib})
            endif()
        endforeach()
    endforeach()
    target_compile_definitions(${target} PUBLIC ${XJ5_JUCE_DEFINITIONS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${target} PRIVATE -w) # not our code: its warnings are not ours to fix
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

xj5_add_juce_library(xj5_juce_core
    MODULES juce_core juce_events juce_data_structures
            juce_audio_basics juce_audio_devices juce_audio_formats
    DEPENDS juce::pkgconfig_JUCE_CURL_LINUX_DEPS)

xj5_add_juce_library(xj5_juce_gui
    MODULES juce_graphics juce_gui_basics juce_gui_extra
    DEPENDS xj5_juce_core juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
