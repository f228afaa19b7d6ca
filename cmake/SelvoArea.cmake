# One static library per area of the application, built from every source in its folder, and
# one GoogleTest binary per area from every *_test.cpp in tests/<area>.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/SelvoTestHeaders.cmake)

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
# The binary precompiles GoogleTest's and Qt's headers (SelvoTestHeaders.cmake), or reuses those
# of HEADERS_FROM, a test binary built with the same options.
function(selvo_area_tests name)
  cmake_parse_arguments(A "" "HEADERS_FROM" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources} ${A_SOURCES})
  set_target_properties(${name}_tests PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name}_tests PRIVATE selvo_${name} selvo_test_main ${A_DEPS})
  if(A_HEADERS_FROM)
    selvo_test_headers(${name}_tests FROM ${A_HEADERS_FROM})
  elseif(Qt6::Test IN_LIST A_DEPS)
    selvo_test_headers(${name}_tests SETS gmock core test)
  else()
    selvo_test_headers(${name}_tests SETS gmock core)
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-*InChild.*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${A_ENVIRONMENT}")
endfunction()
