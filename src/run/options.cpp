/*
 * Answers an option argument and gives the exit code. Version and help go to standard output
 * through PrintOwnLine; any other option is named by ReportUnknownOption, and the usage follows it
 * on standard error.
 */
#include "run/options.h"

#include "report/console.h"
#include "report/error_notes.h"
#include "report/report.h"
#include "settings/settings.h"

namespace {

constexpr int kUsageError = 64;

constexpr std::string_view kUsageFirst = "Usage: quorval [HOST] | -h | -V";
constexpr std::string_view kUsageLast =
    "Environment: STATE_DIRECTORY, QUORVAL_EXIT=status, QUORVAL_REPORT=log or plain; man quorval";

bool Is(const ShortText& option, std::string_view name) {
  return option.View() == name;
}

}  // namespace

ShortText UsageKeysLine() { return JoinText("quorval.ini here: ", SettingsKeyList(", ")); }

int AnswerOption(const ShortText& option, std::string_view banner) {
  if (Is(option, "-V") || Is(option, "-v") || Is(option, "--version")) {
    PrintOwnLine({banner});
    return 0;
  }
  // The usage array holds a view into this text, so it has to outlive both loops below.
  const ShortText keys = UsageKeysLine();
  const std::string_view usage[] = {kUsageFirst, keys.View(), kUsageLast};
  const bool help = Is(option, "-h") || Is(option, "--help");
  if (!help) {
    ReportUnknownOption(option);
    // Uses the same line end as the note before it, so both read as one text.
    for (const std::string_view line : usage) {
      ConsoleWriteError(line);
      ConsoleWriteError(OwnTextLineEnd());
    }
    return kUsageError;
  }
  PrintOwnLine({banner});
  PrintOwnLine({});
  for (const std::string_view line : usage) PrintOwnLine({line});
  return 0;
}
