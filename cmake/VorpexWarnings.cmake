# Our own code builds without a single warning.
function(vorpex_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# A GoogleTest program of ours, discovered by CTest. Widget tests run without a display.
function(vorpex_test target)
  # SEUL: its tests run with nothing else of the suite beside them.
  cmake_parse_arguments(ARG "SEUL" "WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest)
  vorpex_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(seul FALSE)
  if(ARG_SEUL)
    set(seul TRUE)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${seul}
    DISCOVERY_TIMEOUT 60)
endfunction()
