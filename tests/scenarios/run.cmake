# Runs one scenario script through the headless runner: cmake -DBIN=... -DSCRIPT=... -P run.cmake
# The script's first line may name runner options: "#! --scene MainScene --set Quest=3".
# "--expect-exit N" among them is ours: the run must end with that code instead of 0.
# "--window" is ours too: the script plays in the window instead of headless, its screen
# captures going to a folder of its own, emptied before the run, and its saves to a fresh file.
if(NOT BIN OR NOT SCRIPT)
  message(FATAL_ERROR "usage: cmake -DBIN=<zembrook> -DSCRIPT=<file.zs> -P run.cmake")
endif()

file(STRINGS "${SCRIPT}" first LIMIT_COUNT 1)
set(options "")
if(first MATCHES "^#!(.*)$")
  separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()

set(expected 0)
list(FIND options "--expect-exit" at)
if(at GREATER -1)
  math(EXPR value_at "${at} + 1")
  list(GET options ${value_at} expected)
  list(REMOVE_AT options ${value_at} ${at})
endif()

get_filename_component(name "${SCRIPT}" NAME_WE)
set(mode --headless)
list(FIND options "--window" at)
if(at GREATER -1)
  list(REMOVE_AT options ${at})
  set(shots "${CMAKE_CURRENT_BINARY_DIR}/scenario-${name}-shots")
  file(REMOVE_RECURSE "${shots}")
  # Saves of its own, fresh each run: a window otherwise plays on the user's own saves.
  set(saves "${CMAKE_CURRENT_BINARY_DIR}/scenario-${name}.prefs")
  file(REMOVE "${saves}")
  set(mode --screenshot-dir "${shots}" --prefs "${saves}")
  set(ENV{SDL_AUDIODRIVER} dummy)
  if(NOT DEFINED ENV{DISPLAY})
    set(ENV{SDL_VIDEODRIVER} offscreen)
  endif()
endif()
set(trace "${CMAKE_CURRENT_BINARY_DIR}/scenario-${name}.trace")
execute_process(
  COMMAND "${BIN}" ${mode} ${options} --script "${SCRIPT}" --trace "${trace}"
  RESULT_VARIABLE code
  ERROR_VARIABLE errors
  OUTPUT_VARIABLE output)

if(NOT code STREQUAL "${expected}")
  message(FATAL_ERROR "${name}: exit ${code}, expected ${expected} (trace: ${trace})\n${errors}${output}")
endif()
message(STATUS "${name}: exit ${code} as expected (trace: ${trace})")
