#!/usr/bin/env bash
# Installs what is missing, configures and builds with ccache, then runs the tests.
#   tools/build.sh test          - sanitized build (ASan + UBSan) and the whole suite under Xvfb
#   tools/build.sh bench [name]  - optimised build, then every benchmark (or the one named)
#   tools/build.sh run           - optimised build (the bench build), then starts XJ5-Edit
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/tools/install-deps.sh"

jobs=$(nproc)

# Let ccache share objects between checkouts of the project (a clean clone builds from the cache).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

case "${1:-}" in
    test)
        "$root/tools/check-format.sh"
        build="$root/build/test"
        # Line tables only (-g1): sanitizer reports keep their files and lines, and the full debug information
        # made compiling and linking markedly slower. The tests' own files are compiled unoptimised (still
        # instrumented): they are more than half of the build's cost, and the code they test is optimised.
        # LLVM's linker links the sanitized programs in about half the time of the default one.
        linker="-fuse-ld=lld"
        cmake -S "$root" -B "$build" -G Ninja \
              -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
              -DXJ5_TEST_COMPILE_OPTIONS=-O0 -DCMAKE_EXE_LINKER_FLAGS="$linker" -DXJ5_SANITIZE=ON
        cmake --build "$build" -j "$jobs"
        # Any sanitizer report ends the test process with a failure.
        export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
        # The threaded tests (the engine's, the browser's scan) once more under ThreadSanitizer, in a small
        # build of the libraries they test and of the test files that hold them.
        tsan="$root/build/tsan"
        cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXJ5_BUILD_BENCHMARKS=OFF \
              -DXJ5_THREADED_TESTS_ONLY=ON \
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
              -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
              -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread $linker"
        cmake --build "$tsan" -j "$jobs" --target xj5_protocol_tests xj5_model_tests xj5_library_tests
        for suite in device/protocol/xj5_protocol_tests device/model/xj5_model_tests library/xj5_library_tests; do
            TSAN_OPTIONS="halt_on_error=1" "$tsan/tests/$suite" --gtest_filter='Threaded*'
        done
        ;;
    bench)
        build="$root/build/release"
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXJ5_BUILD_TESTS=OFF
        cmake --build "$build" -j "$jobs"
        # The program's own benchmark needs a display: a virtual one when there is none.
        runner=()
        [[ -z "${DISPLAY:-}" ]] && runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
        for program in "$build"/bench/*Bench; do
            [[ -n "${2:-}" && "$(basename "$program")" != "$2" ]] && continue
            "${runner[@]}" "$program"
        done
        ;;
    run)
        build="$root/build/release"
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXJ5_BUILD_TESTS=OFF
        cmake --build "$build" -j "$jobs" --target XJ5-Edit
        if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
            echo "XJ5-Edit needs a display: none is set (for a headless look, run: xvfb-run -a tools/build.sh run)" >&2
            exit 1
        fi
        exec "$build/src/app/XJ5-Edit"
        ;;
    *)
        echo "usage: tools/build.sh test | bench [name] | run" >&2
        exit 2
        ;;
esac
