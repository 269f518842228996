# vh_library(<name> SOURCES ... [DEPS ...])
#   A static library of one subsystem folder. Includes are written from src/: "engine/core/GameObject.h".
function(vh_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC VH_SOURCE_CONTENT_DIR="${VH_CONTENT_DIR}")
endfunction()

# vh_test(<name> SOURCES ... [DEPS ...] [LABELS ...])
#   One GoogleTest program; its cases are discovered when ctest runs, not at build time.
function(vh_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vh_test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  set(props ENVIRONMENT "VH_CONTENT_DIR=${VH_CONTENT_DIR}")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# vh_bench(<name> SOURCES ... [DEPS ...])
function(vh_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
