# quorvell_library(<folder> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# One static library per folder of src/ (target quorvell_<folder>, alias quorvell::<folder>), built from
# every .cpp below src/<folder>/, and one GoogleTest executable <folder>_tests from tests/<folder>/,
# registered with CTest under the label <folder>. The sanitizer preset skips every test whose name
# contains "Slow".
#
# The layers are enforced by the include path. src/ itself is on no include path: every library offers
# its headers through a directory of its own, <build>/layers/<folder>/, that holds only a link named
# <folder> to src/<folder>. Linking a library passes that directory on, so the code of a library (and of
# its tests) finds "<folder>/..." headers of its own folder and of the libraries below it, and an include
# of a higher layer fails the build with "No such file or directory".
function(quorvell_library folder)
  cmake_parse_arguments(Q "" "" "DEPS;TEST_DEPS" ${ARGN})
  set(target quorvell_${folder})
  set(layer "${CMAKE_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${layer}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${layer}/${folder}" SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${layer}")
    target_link_libraries(${target} PUBLIC quorvell_options ${Q_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${layer}")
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
