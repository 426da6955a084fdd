# Stop at the first memory error or undefined behaviour: the fuzz targets, in any build, and
# with VORPEX_SANITIZE every target of ours, tests and plug-ins included (scripts/build
# --sanitize makes that a Debug build, so that reports point at lines).
set(VORPEX_SANITIZER_FLAGS
  -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
if(VORPEX_SANITIZE)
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
