# One interface target carries the warning and sanitizer flags for all of our code.
add_library(orvel_flags INTERFACE)
target_compile_options(orvel_flags INTERFACE -Wall -Wextra -ffp-contract=off)
if(ORVEL_SANITIZE)
  target_compile_options(orvel_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(orvel_flags INTERFACE -fsanitize=address,undefined)
endif()

