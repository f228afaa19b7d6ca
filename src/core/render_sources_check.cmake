# Run after a wider build of the render path is linked into one object (see CMakeLists.txt):
# fails when that object calls a function which the core defines outside the render sources,
# other than the step's entries. Such a function belongs to a source missing from
# core_render_sources, and the render path would run it at the base instruction set.
#   cmake -DNM=<nm> -DKERNEL=<object> -DCORE=<objects, |-separated>
#         -DALLOWED=<symbols, |-separated> -P render_sources_check.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" core_objects "${CORE}")
string(REPLACE "|" ";" allowed "${ALLOWED}")

# nm's portable format: one symbol a line, its name first; file headers end in a colon.
function(symbols_of out)
  execute_process(COMMAND ${NM} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed
                  ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARGN}: ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES ":$")
      string(REGEX REPLACE " .*" "" name "${line}")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

symbols_of(called --undefined-only -P "${KERNEL}")
symbols_of(defined --defined-only --extern-only -P ${core_objects})
if(NOT defined)
  message(FATAL_ERROR "No symbols read from the core's objects: ${core_objects}")
endif()

# An allowed entry by its plain name or as a mangled C++ function name (_Z, length, name).
set(allowed_prefixes)
foreach(entry IN LISTS allowed)
  string(LENGTH "${entry}" length)
  list(APPEND allowed_prefixes "${entry}" "_Z${length}${entry}")
endforeach()

set(stray)
foreach(name IN LISTS called)
  if(NOT name IN_LIST defined)
    continue()
  endif()
  set(entry FALSE)
  foreach(prefix IN LISTS allowed_prefixes)
    string(FIND "${name}" "${prefix}" at)
    if(at EQUAL 0)
      set(entry TRUE)
    endif()
  endforeach()
  if(NOT entry)
    list(APPEND stray "${name}")
  endif()
endforeach()
if(stray)
  list(JOIN stray "\n  " stray_text)
  find_program(CXXFILT c++filt)
  if(CXXFILT)
    execute_process(COMMAND ${CXXFILT} ${stray} OUTPUT_VARIABLE demangled ERROR_QUIET)
    string(STRIP "${demangled}" demangled)
    string(REPLACE "\n" "\n  " stray_text "${demangled}")
  endif()
  message(FATAL_ERROR
    "The render path built for a wider instruction set (${KERNEL}) calls functions of the core "
    "that are built for the base instruction set only:\n  ${stray_text}\n"
    "Add the sources that define them to core_render_sources in src/core/CMakeLists.txt.")
endif()
