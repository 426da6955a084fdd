# The sanitizer build: every target of ours, tests and plug-ins included, stops at the first
# memory error or undefined behaviour. Debug, so that reports point at lines.
if(VORPEX_SANITIZE)
  set(VORPEX_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${VORPEX_SANITIZER_FLAGS})
  add_link_options(${VORPEX_SANITIZER_FLAGS})

  # CTest reads this before it runs anything, so every test and every program a test starts
  # sees the same options, however ctest is called.
  set(environment ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
  file(WRITE ${environment}
    "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endif()
