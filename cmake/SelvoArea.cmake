# One static library per area of the application, built from every source in its folder, and
# one GoogleTest binary per area from every *_test.cpp in tests/<area>.
include_guard(GLOBAL)

function(selvo_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # An area not yet written still links for those that name it.
    add_library(selvo_${name} INTERFACE)
    target_include_directories(selvo_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(selvo_${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(selvo_${name} STATIC ${sources})
  set_target_properties(selvo_${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_include_directories(selvo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(selvo_${name} PUBLIC ${A_DEPS})
endfunction()

# Tests run with a QCoreApplication (tests/support/qt_main.cpp) so that Qt objects have an
# event loop; extra sources and libraries come through SOURCES and DEPS. Suites named *InChild
# run only inside a child process that a test of their own starts (support/FullFileSystem.h).
function(selvo_area_tests name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources} ${A_SOURCES})
  set_target_properties(${name}_tests PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name}_tests PRIVATE selvo_${name} selvo_test_main ${A_DEPS})
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-*InChild.*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${A_ENVIRONMENT}")
endfunction()
