// What a scheduled run remembers of the last run that sent (or tried to send)
// an update, and the small text file that holds it. Never the password: the
// settings are remembered by a keyed digest only.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/utc_time.h"
#include "text/short_text.h"

// How the last request ended. A refusal is any return code but the two that
// mean the address was registered.
enum class Outcome : std::uint8_t {
  kUpdated,        // code: the return code, 1015 or 1017
  kRefused,        // code: the return code
  kHttpError,      // code: the HTTP status
  kConnectFailed,  // the service was never reached; code 0
  kNoAnswer,       // connected, but no byte of an answer came; code 0
};

struct RunState {
  ShortText address;  // the address reported
  ShortText account;
  ShortText server;
  std::uint64_t settings_digest = 0;
  UtcSeconds updated_at = 0;    // the last successful update; 0 for none yet
  UtcSeconds requested_at = 0;  // the last request
  Outcome outcome = Outcome::kUpdated;
  std::int32_t code = 0;
  UtcSeconds backoff = 0;  // after a refusal or an HTTP error: the wait before the next request
};

// Room for the largest file: two 255-byte texts of which every byte is
// written as three. A usual file is about 200 bytes.
constexpr int kStateFileMost = 2048;

// The file's bytes for a state; returns their count.
int FormatState(const RunState& state, char (&file)[kStateFileMost]);

// False for anything but a whole, intact file of this version; the state
// then holds nothing to use.
bool ParseState(std::string_view file, RunState& state);

