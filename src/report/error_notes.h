// Lines on standard error: what the user should know though the report stays
// as it is, one line each, never with the password.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/short_text.h"

// A scheduled run whose state could not be kept in its folder, at a step,
// with the system's error code (0: no random bytes): the next run sends again.
void ReportStateNotKept(std::string_view folder, const char* step, int error);

// A scheduled run that found no state to decide on, in a new or empty folder
// or in a damaged file: it sends, and says why.
void ReportNoStateYet(std::string_view folder, bool damaged);

// A health check that could not be told how the run went, and why.
void ReportPingFailed(const ShortText& host, const ShortText& why);

// An address about to be sent that nobody on the internet can reach.
void ReportPrivateAddress(const ShortText& address_text);

// A line of quorval.ini that sets nothing: its number, and the key as written
// (cut short) when it has a colon. Nothing after the colon is ever named.
void ReportSettingsLine(std::int32_t number, const ShortText& key, bool has_colon);
// After the first lines so named, once, for all the rest.
void ReportMoreSettingsLines();
// A quorval.ini in UTF-16, which is not read.
void ReportUtf16Settings();
// A quorval.ini that is there but cannot be opened, with the system's error code.
void ReportUnreadableSettings(int error);
// A quorval.ini that others than its owner can read, with its permission bits.
void ReportReadableSettings(unsigned mode);
