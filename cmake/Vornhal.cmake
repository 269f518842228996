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
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench")
endfunction()

# vh_add_source_folders(<folders variable> <not-built-yet variable>)
#   Adds src/<folder> for each listed folder that has a CMakeLists.txt. Warns about a listed folder that has
#   none and is not on the not-built-yet list, about a not-built-yet folder that now has one, and about a
#   folder of src/ with a CMakeLists.txt that the list leaves out (it would silently not be built).
function(vh_add_source_folders folders_var pending_var)
  foreach(folder IN LISTS ${folders_var})
    set(list_file "${PROJECT_SOURCE_DIR}/src/${folder}/CMakeLists.txt")
    if(EXISTS "${list_file}")
      add_subdirectory(src/${folder})
      if(folder IN_LIST ${pending_var})
        message(WARNING "src/${folder} has a CMakeLists.txt now: take it off ${pending_var}")
      endif()
    elseif(NOT folder IN_LIST ${pending_var})
      message(WARNING "src/${folder} is listed in ${folders_var} but has no CMakeLists.txt; add it, or put the "
                      "folder on ${pending_var} if it is planned")
    endif()
  endforeach()
  file(GLOB_RECURSE found RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/*/CMakeLists.txt")
  foreach(list_file IN LISTS found)
    get_filename_component(folder "${list_file}" DIRECTORY)
    if(NOT folder IN_LIST ${folders_var})
      message(WARNING "src/${folder} has a CMakeLists.txt but is not listed in ${folders_var}, so it is not built")
    endif()
  endforeach()
endfunction()

# vh_script_test(<name> <script> [ARGS ...])
#   A Python script of the repository run as one test (by `make test` too); it passes when it exits with 0.
function(vh_script_test name script)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME ${name} COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/${script}" ${ARGN}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
endfunction()
