# The fuzzing build (-DVELMO_FUZZ=ON): every reader of outside bytes under a
# libFuzzer harness, with address and undefined-behaviour sanitizers. It is a
# build folder of its own, configured with clang (Debian's clang-14 and
# libclang-rt-14-dev):
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DVELMO_FUZZ=ON
# The normal build stays GCC and builds the same harnesses with a replay
# driver instead (tests/fuzz/CMakeLists.txt), so the seed corpora are
# replayed by the normal test suite without clang.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELMO_FUZZ needs clang (libFuzzer): configure a build folder of its own with "
                      "-DCMAKE_CXX_COMPILER=clang++-14")
endif()

# The fuzzing build has no windows, tests or benchmarks: only the model
# libraries and the harnesses.
set(VELMO_BUILD_UI OFF CACHE BOOL "Build the Qt user interface" FORCE)
set(VELMO_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
# Clang warns about things GCC does not; the GCC build keeps -Werror.
set(VELMO_WERROR OFF)

# Light optimisation and line tables only: fast to build, fast to run, and
# enough for the sanitizers' stack traces.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only")
# Coverage instrumentation and both sanitizers on every object; an
# undefined-behaviour report aborts, so the fuzzer keeps the input.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
