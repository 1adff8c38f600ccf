# quorvell_library(<folder> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# One static library per folder of src/ (target quorvell_<folder>, alias quorvell::<folder>), built from
# every .cpp below src/<folder>/, and one GoogleTest executable <folder>_tests from tests/<folder>/,
# registered with CTest under the label <folder>. The sanitizer preset skips every test whose name
# contains "Slow".
function(quorvell_library folder)
  cmake_parse_arguments(Q "" "" "DEPS;TEST_DEPS" ${ARGN})
  set(target quorvell_${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC quorvell_options ${Q_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE quorvell_options ${Q_DEPS})
  endif()
  add_library(quorvell::${folder} ALIAS ${target})

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(tests AND BUILD_TESTING)
    add_executable(${folder}_tests ${tests})
    target_include_directories(${folder}_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${folder}_tests PRIVATE ${target} quorvell_testing ${Q_TEST_DEPS})
    gtest_discover_tests(${folder}_tests
      PROPERTIES LABELS ${folder} ENVIRONMENT "TZ=UTC"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
