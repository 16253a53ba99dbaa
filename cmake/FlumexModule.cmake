# One library per folder, with its tests beside the code.
#
# flumex_module(NAME name [MATCH regex] [EXCLUDE regex] [DEPS targets...]
#               [TEST_DEPS targets...])
# builds library flumex_<name> from the folder's *.cpp files (tests and
# benchmarks excluded) and, when *_test.cpp files exist, a test program
# <name>_tests registered with CTest.
function(flumex_module)
  cmake_parse_arguments(M "" "NAME;MATCH;EXCLUDE" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_sources "")
  set(test_sources "")
  set(bench_sources "")
  foreach(src IN LISTS all_sources)
    get_filename_component(base ${src} NAME)
    if(M_MATCH AND NOT base MATCHES "${M_MATCH}")
      continue()
    endif()
    if(M_EXCLUDE AND base MATCHES "${M_EXCLUDE}")
      continue()
    endif()
    if(base MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(base MATCHES "_bench\\.cpp$")
      list(APPEND bench_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  set(lib flumex_${M_NAME})
  if(lib_sources)
    add_library(${lib} STATIC ${lib_sources})
    target_link_libraries(${lib} PUBLIC ${M_DEPS})
  else()
    add_library(${lib} INTERFACE)
    target_link_libraries(${lib} INTERFACE ${M_DEPS})
  endif()

  if(BUILD_TESTING AND test_sources)
    add_executable(${M_NAME}_tests ${test_sources})
    target_link_libraries(${M_NAME}_tests PRIVATE ${lib} ${M_TEST_DEPS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${M_NAME}_tests PRIVATE
      FLUMEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${M_NAME}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60)
    set_property(GLOBAL APPEND PROPERTY FLUMEX_TEST_PROGRAMS ${M_NAME}_tests)
  endif()

  if(FLUMEX_BENCHMARKS AND bench_sources)
    find_package(benchmark REQUIRED)
    add_executable(${M_NAME}_bench ${bench_sources})
    target_link_libraries(${M_NAME}_bench PRIVATE ${lib} ${M_TEST_DEPS} benchmark::benchmark_main)
    target_compile_definitions(${M_NAME}_bench PRIVATE
      FLUMEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
