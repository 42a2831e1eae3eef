// Lines on standard error: what the user should know though the report stays
// as it is, one line each, never with the password. They are the rare path,
// so each is built for size and kept out of its callers' way (cold): the
// program has a bound on its size, and a run never waits on a note.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/short_text.h"

// A scheduled run whose state could not be kept in its folder, at a step,
// with the system's error code (0: no random bytes): the next run sends again.
[[gnu::cold]] void ReportStateNotKept(std::string_view folder, const char* step, int error);

// A scheduled run that found no state to decide on, in a new or empty folder
// or in a damaged file: it sends, and says why.
[[gnu::cold]] void ReportNoStateYet(std::string_view folder, bool damaged);

// A health check that could not be told how the run went, and why (the
// connection's error, or the HTTP status it answered).
[[gnu::cold]] void ReportPingFailed(const ShortText& host, std::string_view why);

// An address about to be sent that nobody on the internet can reach.
[[gnu::cold]] void ReportPrivateAddress(const ShortText& address_text);

// An argument that begins with a hyphen and is no option, cut short.
[[gnu::cold]] void ReportUnknownOption(const ShortText& option);

// A line of quorval.ini that sets nothing: its number, and the key as written
// (cut short) when it has a colon. Nothing after the colon is ever named.
// The keys it names, as a sentence, are the settings' table's (settings.h),
// which the caller passes down.
[[gnu::cold]] void ReportSettingsLine(std::int32_t number, const ShortText& key, bool has_colon,
                                      std::string_view key_list);
// After the first lines so named, once, for all the rest.
[[gnu::cold]] void ReportMoreSettingsLines();
// A quorval.ini in UTF-16, which is not read.
[[gnu::cold]] void ReportUtf16Settings();
// A quorval.ini that is there but cannot be opened, with the system's error code.
[[gnu::cold]] void ReportUnreadableSettings(std::string_view before, std::string_view name, int error);
// A quorval.ini that others than its owner can read, with its permission
// bits, and how to keep it to its reader: chmod 600 for the run's own file;
// for another user's (a container's root-owned bind mount, which the run
// reads as another user) that user with the run's group, and 0440.
[[gnu::cold]] void ReportReadableSettings(unsigned mode, bool owned_by_run, std::uint32_t owner,
                                          std::uint32_t run_group);
// An account's value whose blanks or quotes are sent as part of it: the line
// that set it, its key and what it does ("ends with a blank"), never the value.
[[gnu::cold]] void ReportAccountEdge(std::int32_t number, std::string_view key, std::string_view what);
// Something under quorval.ini's name that is no file to read: how the run
// names the file, and what it is (" is a directory, not a file").
[[gnu::cold]] void ReportSettingsNotAFile(std::string_view before, std::string_view name, std::string_view what);
