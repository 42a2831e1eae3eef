# The program's rooms (src/, DEVELOPING.md), and per platform the files whose
# names end in -posix or -win32. A file lists in the room it stands in.
set(QUORVAL_SHARED_SOURCES
  src/system/run_clock.cpp
  src/text/host_path.cpp
  src/text/percent_encoding.cpp
  src/text/short_text.cpp
  src/text/siphash.cpp
  src/text/text_number.cpp
  src/text/utc_time.cpp
  src/net/local_address.cpp
  src/net/socket_errors.cpp
  src/net/socket_layer.cpp
  src/report/error_notes.cpp
  src/report/fault.cpp
  src/report/journal_stream.cpp
  src/report/report.cpp
  src/exchange/address_echo.cpp
  src/exchange/bounded_exchange.cpp
  src/exchange/exchange.cpp
  src/exchange/health_ping.cpp
  src/exchange/http_get.cpp
  src/exchange/reply_reader.cpp
  src/exchange/reply_result.cpp
  src/exchange/update_exchange.cpp
  src/exchange/update_request.cpp
  src/schedule/run_state.cpp
  src/schedule/scheduled_run.cpp
  src/schedule/send_decision.cpp
  src/schedule/wall_clock.cpp
  src/settings/command_line_text.cpp
  src/settings/server_host.cpp
  src/settings/settings.cpp
  src/settings/settings_digest.cpp
  src/run/health_report.cpp
  src/run/options.cpp
  src/run/program_version.cpp
  src/run/run_address.cpp
  src/run/run_rules.cpp
  src/run/send_gate.cpp
  src/run/settings_report.cpp
  src/run/update_report.cpp
  src/run/update_run.cpp
)

set(QUORVAL_PLATFORM_SOURCES
  src/system/clock-${QUORVAL_PLATFORM}.cpp
  src/system/process-${QUORVAL_PLATFORM}.cpp
  src/system/random_bytes-${QUORVAL_PLATFORM}.cpp
  src/system/write_all-${QUORVAL_PLATFORM}.cpp
  src/net/machine_addresses-${QUORVAL_PLATFORM}.cpp
  src/net/socket_calls-${QUORVAL_PLATFORM}.cpp
  src/net/socket_error_lookup-${QUORVAL_PLATFORM}.cpp
  src/report/console-${QUORVAL_PLATFORM}.cpp
  src/schedule/state_folder-${QUORVAL_PLATFORM}.cpp
  src/settings/command_line-${QUORVAL_PLATFORM}.cpp
  src/settings/settings_file-${QUORVAL_PLATFORM}.cpp
)

set(QUORVAL_UNIT_TESTS
  src/system/clock_test.cpp
  src/text/host_path_test.cpp
  src/text/percent_encoding_test.cpp
  src/text/short_text_test.cpp
  src/text/siphash_test.cpp
  src/text/text_number_test.cpp
  src/text/utc_time_test.cpp
  src/net/local_address_test.cpp
  src/net/socket_errors_test.cpp
  src/net/socket_layer_test.cpp
  tests/support/socket_test_peer.cpp
  src/report/fault_test.cpp
  src/report/journal_stream_test.cpp
  src/exchange/address_echo_test.cpp
  src/exchange/health_ping_test.cpp
  src/exchange/http_get_test.cpp
  src/exchange/reply_reader_test.cpp
  src/exchange/reply_result_test.cpp
  src/exchange/update_exchange_test.cpp
  src/exchange/update_request_test.cpp
  src/schedule/run_state_test.cpp
  src/schedule/send_decision_test.cpp
  src/settings/command_line_text_test.cpp
  src/settings/settings_test.cpp
  src/run/options_test.cpp
  src/run/run_rules_test.cpp
)

if(QUORVAL_PLATFORM STREQUAL "posix")
  list(APPEND QUORVAL_PLATFORM_SOURCES src/system/system_calls-posix.cpp
    src/net/socket_error_codes-posix.cpp)
  list(APPEND QUORVAL_UNIT_TESTS
    src/system/process-posix_test.cpp
    src/system/random_bytes-posix_test.cpp
    src/net/machine_addresses-posix_test.cpp
    src/net/socket_error_codes-posix_test.cpp
    tests/support/socket_test_peer-posix.cpp
    src/report/console-posix_test.cpp
    src/exchange/update_request_faults-posix_test.cpp
    src/schedule/state_folder-posix_test.cpp
    src/settings/command_line-posix_test.cpp
    src/settings/settings_file-posix_test.cpp)
endif()

if(QUORVAL_PLATFORM STREQUAL "win32")
  # The socket error texts as a string table in every executable that looks them up.
  set(QUORVAL_RESOURCES ${PROJECT_SOURCE_DIR}/resources/quorval.rc)
  set_source_files_properties(${QUORVAL_RESOURCES} PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/resources)
  # The icon, in the programs a user starts (not in the test suites).
  set(QUORVAL_ICON ${PROJECT_SOURCE_DIR}/resources/icon.rc)
  set_source_files_properties(${QUORVAL_ICON} PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/resources OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/resources/quorval.ico)
  list(APPEND QUORVAL_UNIT_TESTS tests/support/socket_test_peer-win32.cpp src/net/socket_calls-win32_test.cpp)
endif()
