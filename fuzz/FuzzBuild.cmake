# Compiler settings of the fuzz build, set before any target exists: every
# library is compiled with libFuzzer's coverage so that the fuzzers see into
# the platform and the plug-in, and the sanitizers are on unless chosen.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VLMR_FUZZ needs clang (libFuzzer): configure with CC=clang-14 CXX=clang++-14")
endif()
if(NOT VLMR_SANITIZE)
  set(VLMR_SANITIZE "address,undefined" CACHE STRING "address,undefined, thread or empty" FORCE)
endif()
add_compile_options(-fsanitize=fuzzer-no-link -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer_ignore.txt)
# The tree's warnings are held by the gcc builds; these two clang-only groups
# flag gcc's own pragmas and the window framework's message-map declaration.
add_compile_options(-Wno-unknown-warning-option -Wno-inconsistent-missing-override)
