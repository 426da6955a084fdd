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
  # sees the same options, however ctest is called. Fatal signals are left to the system:
  # the processes that host a player library must die of the library's crash as they do in
  # a normal build, so that their parent sees the signal (memory errors are still caught
  # where they happen, by the instrumentation). A player at its memory limit sees an
  # allocation fail, as the C library's would, rather than the sanitizer's report.
  set(environment ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
  file(WRITE ${environment}
    "set(ENV{ASAN_OPTIONS} \"handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:allocator_may_return_null=1\")\n"
    "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endif()
