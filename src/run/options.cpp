#include "run/options.h"

#include "report/console.h"
#include "report/report.h"
#include "system/process.h"

namespace {

constexpr int kUsageError = 64;

// What the program takes, and where the rest is told.
constexpr std::string_view kUsage[] = {
    "Usage: quorval [HOST]",
    "Sends this machine's IPv4 address to the update service at HOST (by default",
    "update.quorval.net) and prints a report of the run.",
    "quorval.ini in the current folder: username, password, useip#, iface, checkip, ping.",
    "Environment: STATE_DIRECTORY (a scheduled run's state folder), QUORVAL_EXIT=status",
    "(an exit status per outcome), QUORVAL_REPORT=log (the report for a system log).",
    "Options: -h, --help (this text); -V, --version (the version).",
    "More: man quorval, and the README.",
};

bool Is(const ShortText& option, std::string_view name) { return option.View() == name; }

}  // namespace

int AnswerOption(const ShortText& option, std::string_view banner) {
  if (Is(option, "-V") || Is(option, "-v") || Is(option, "--version")) {
    PrintLine({banner});
    return 0;
  }
  const bool help = Is(option, "-h") || Is(option, "--help");
  if (!help) {
    // Cut short and without its control bytes, as a settings key is named.
    ShortText shown = SubText(option, 1, 32);
    for (int i = 0; i < shown.length; ++i) {
      if (shown.bytes[i] < 32 || shown.bytes[i] == 127) shown.bytes[i] = '?';
    }
    const std::string_view pieces[] = {ProgramFile(), ": unknown option ", shown.View(), "\n"};
    for (const std::string_view piece : pieces) ConsoleWriteError(piece);
    for (const std::string_view line : kUsage) {
      ConsoleWriteError(line);
      ConsoleWriteError("\n");
    }
    return kUsageError;
  }
  PrintLine({banner});
  PrintLine({});
  for (const std::string_view line : kUsage) PrintLine({line});
  return 0;
}
