#include "run/options.h"

#include "report/console.h"
#include "report/error_notes.h"
#include "report/report.h"

namespace {

constexpr int kUsageError = 64;

// What the program takes, and where the rest is told.
constexpr std::string_view kUsage[] = {
    "Usage: quorval [HOST] | -h | -V",
    "quorval.ini here: username, password, useip#, iface, checkip, ping",
    "Environment: STATE_DIRECTORY, QUORVAL_EXIT=status, QUORVAL_REPORT=log or plain; man quorval",
};

bool Is(const ShortText& option, std::string_view name) {
  return option.View() == name;
}

}  // namespace

int AnswerOption(const ShortText& option, std::string_view banner) {
  if (Is(option, "-V") || Is(option, "-v") || Is(option, "--version")) {
    PrintOwnLine({banner});
    return 0;
  }
  const bool help = Is(option, "-h") || Is(option, "--help");
  if (!help) {
    ReportUnknownOption(option);
    for (const std::string_view line : kUsage) {
      ConsoleWriteError(line);
      ConsoleWriteError(OwnTextLineEnd());
    }
    return kUsageError;
  }
  PrintOwnLine({banner});
  PrintOwnLine({});
  for (const std::string_view line : kUsage) PrintOwnLine({line});
  return 0;
}
