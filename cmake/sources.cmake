# The shared code, and per platform the files whose names end in -posix or -win32.
set(QUORVAL_SHARED_SOURCES
  src/text/short_text.cpp
  src/text/text_number.cpp
  src/client/command_line.cpp
  src/client/fault.cpp
  src/client/report.cpp
  src/client/server_host.cpp
  src/client/settings.cpp
  src/client/update_run.cpp
  src/net/network_stand_in.cpp
)

set(QUORVAL_PLATFORM_SOURCES
  src/client/command_line-${QUORVAL_PLATFORM}.cpp
  src/client/console-${QUORVAL_PLATFORM}.cpp
  src/client/process-${QUORVAL_PLATFORM}.cpp
  src/client/settings_file-${QUORVAL_PLATFORM}.cpp
)

set(QUORVAL_UNIT_TESTS
  src/text/short_text_test.cpp
  src/text/text_number_test.cpp
  src/client/command_line_test.cpp
  src/client/fault_test.cpp
  src/client/settings_test.cpp
)
