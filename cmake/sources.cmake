# The shared code, and per platform the files whose names end in -posix or -win32.
set(QUORVAL_SHARED_SOURCES
  src/text/short_text.cpp
  src/text/text_number.cpp
  src/client/command_line.cpp
  src/client/fault.cpp
  src/client/journal_stream.cpp
  src/client/report.cpp
  src/client/server_host.cpp
  src/client/settings.cpp
  src/client/error_notes.cpp
  src/client/run_address.cpp
  src/client/update_run.cpp
  src/exchange/address_echo.cpp
  src/exchange/bounded_exchange.cpp
  src/exchange/reply_reader.cpp
  src/exchange/reply_result.cpp
  src/exchange/update_request.cpp
  src/net/local_address.cpp
  src/net/socket_errors.cpp
  src/net/socket_layer.cpp
  src/schedule/run_memory.cpp
  src/schedule/run_schedule.cpp
  src/schedule/send_decision.cpp
  src/schedule/siphash.cpp
  src/schedule/utc_time.cpp
)

set(QUORVAL_PLATFORM_SOURCES
  src/client/command_line-${QUORVAL_PLATFORM}.cpp
  src/client/console-${QUORVAL_PLATFORM}.cpp
  src/client/process-${QUORVAL_PLATFORM}.cpp
  src/client/settings_file-${QUORVAL_PLATFORM}.cpp
  src/net/local_address-${QUORVAL_PLATFORM}.cpp
  src/net/socket_errors-${QUORVAL_PLATFORM}.cpp
  src/net/socket_layer-${QUORVAL_PLATFORM}.cpp
  src/schedule/state_folder-${QUORVAL_PLATFORM}.cpp
)

set(QUORVAL_UNIT_TESTS
  src/text/short_text_test.cpp
  src/text/text_number_test.cpp
  src/client/command_line_test.cpp
  src/client/fault_test.cpp
  src/client/journal_stream_test.cpp
  src/client/settings_test.cpp
  src/exchange/address_echo_test.cpp
  src/exchange/reply_reader_test.cpp
  src/exchange/reply_result_test.cpp
  src/exchange/update_request_test.cpp
  src/net/local_address_test.cpp
  src/net/socket_errors_test.cpp
  src/net/socket_layer_test.cpp
  tests/support/socket_test_peer.cpp
  src/schedule/run_memory_test.cpp
  src/schedule/send_decision_test.cpp
  src/schedule/siphash_test.cpp
  src/schedule/utc_time_test.cpp
)

if(QUORVAL_PLATFORM STREQUAL "posix")
  list(APPEND QUORVAL_PLATFORM_SOURCES src/net/socket_error_codes-posix.cpp
    src/net/system_calls-posix.cpp)
  list(APPEND QUORVAL_UNIT_TESTS src/net/socket_error_codes-posix_test.cpp
    src/net/local_address-posix_test.cpp
    src/client/command_line-posix_test.cpp
    src/client/console-posix_test.cpp
    src/client/process-posix_test.cpp
    tests/support/socket_test_peer-posix.cpp
    src/exchange/update_request_faults-posix_test.cpp
    src/schedule/state_folder-posix_test.cpp)
endif()

if(QUORVAL_PLATFORM STREQUAL "win32")
  # The socket error texts as a string table in every executable that looks them up.
  set(QUORVAL_RESOURCES ${PROJECT_SOURCE_DIR}/resources/quorval.rc)
  set_source_files_properties(${QUORVAL_RESOURCES} PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/resources)
  list(APPEND QUORVAL_UNIT_TESTS tests/support/socket_test_peer-win32.cpp)
endif()
