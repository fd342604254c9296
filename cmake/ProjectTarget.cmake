# Compiler settings for the project's own targets: warnings on, as errors.
function(kestrimo_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    # g++ 12 reports false overlaps inside std::basic_string at -O2.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    # clang (the fuzz build): a Create of a derived window class hides the
    # base's overloads by design, as in MFC; g++ pragmas are unknown to it;
    # IS_INTRESOURCE is constexpr as g++ takes it, though never constant;
    # unused constants are not reported, as by g++.
    $<$<CXX_COMPILER_ID:Clang>:-Wno-overloaded-virtual -Wno-unknown-warning-option -Wno-invalid-constexpr
                              -Wno-unused-const-variable>)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Adds every sub-folder of the calling folder that has a build file.
function(kestrimo_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# kestrimo_add_test(NAME n SOURCES ... LIBS ...): one GoogleTest program,
# registered with CTest test by test.
function(kestrimo_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
  kestrimo_target_options(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE KESTRIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The environment is set inside the program (tests/TestEnvironment.cpp):
  # test properties given here lose all but the first list element.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
endfunction()

# kestrimo_add_bench(NAME n SOURCES ... LIBS ...): one Google Benchmark program.
function(kestrimo_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  kestrimo_target_options(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)
