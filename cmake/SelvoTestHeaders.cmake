# Precompiled headers for the test binaries: GoogleTest and Qt's headers cost most of the time of
# compiling a test file, so each binary parses them once. Only outside headers: the project's
# own change too often for a header every test file depends on.
include_guard(GLOBAL)

set(selvo_test_headers_std <algorithm> <cmath> <cstdint> <functional> <limits> <memory>
  <optional> <string> <vector>)
set(selvo_test_headers_gtest <gtest/gtest.h>)
set(selvo_test_headers_gmock <gmock/gmock.h>)
set(selvo_test_headers_core <QCoreApplication> <QDir> <QFile> <QFileInfo> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QProcess> <QString> <QStringList> <QTemporaryDir>)
set(selvo_test_headers_test <QSignalSpy> <QTest>)
set(selvo_test_headers_quick <QImage> <QQmlApplicationEngine> <QQmlComponent> <QQuickItem>
  <QQuickWindow>)

# selvo_test_headers(<target> [FROM <target>] [SETS <set>...]): the target's precompiled header
# holds the standard and GoogleTest headers plus the named sets (gmock core test quick), or it
# reuses the one of FROM, a target compiled with the same options and definitions.
function(selvo_test_headers target)
  cmake_parse_arguments(H "" "FROM" "SETS" ${ARGN})
  if(H_FROM)
    target_precompile_headers(${target} REUSE_FROM ${H_FROM})
    selvo_cache_precompiled(${target})
    return()
  endif()
  set(headers ${selvo_test_headers_std} ${selvo_test_headers_gtest})
  foreach(set IN LISTS H_SETS)
    list(APPEND headers ${selvo_test_headers_${set}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  selvo_cache_precompiled(${target})
endfunction()

# ccache caches files compiled with a precompiled header only when told that the header's macros
# and time stamps may be taken as they are, and that a header newer than the compile (the one just
# precompiled) may be: its documented settings for precompiled headers.
function(selvo_cache_precompiled target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=${sloppiness};${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()
