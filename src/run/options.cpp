#include "run/options.h"

#include "report/console.h"
#include "report/report.h"
#include "system/process.h"

namespace {

constexpr int kUsageError = 64;

// What the program takes, and where the rest is told.
constexpr std::string_view kUsage[] = {
    "Usage: quorval [HOST] | -h | -V",
    "quorval.ini here: username, password, useip#, iface, checkip, ping",
    "Environment: STATE_DIRECTORY, QUORVAL_EXIT=status, QUORVAL_REPORT=log; man quorval",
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
