# Starts the program with no display and no platform chosen: it must stop with
# status 1 and one line that says so, not with Qt's abort. Run by CTest as
# ui.no_display_start.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PROGRAM)
    message(FATAL_ERROR "no_display_start.cmake needs -DPROGRAM=...")
endif()

unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(
    COMMAND "${PROGRAM}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 20)

set(failures "")
if(NOT status STREQUAL "1")
    string(APPEND failures "exit status ${status}, expected 1\n")
endif()
if(NOT output STREQUAL "")
    string(APPEND failures "printed on standard output: ${output}\n")
endif()
if(NOT errors MATCHES "^quillmark: no display found; [^\n]*DISPLAY[^\n]*WAYLAND_DISPLAY[^\n]*\n$")
    string(APPEND failures "standard error is not the one no-display line:\n${errors}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message("stopped cleanly: ${errors}")
