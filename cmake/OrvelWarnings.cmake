# One interface target carries the warning and sanitizer flags for all of our code.
add_library(orvel_flags INTERFACE)
target_compile_options(orvel_flags INTERFACE -Wall -Wextra -ffp-contract=off)
# GCC's undefined-behaviour group leaves out a float converted to an integer
# out of its range; it is named, and fatal, like the rest.
if(ORVEL_SANITIZE)
  target_compile_options(orvel_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(orvel_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(ORVEL_CHECK_NARROWING)
  target_compile_definitions(orvel_flags INTERFACE ORVEL_CHECK_NARROWING)
endif()

# A narrowing the engine's own code does not say by name fails the build
# where the compiler can see it (clang: the libFuzzer build in CI). Tests,
# fuzzers and benchmarks are left out: they are not the engine.
function(orvel_engine_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Werror=implicit-int-conversion)
  endif()
endfunction()
