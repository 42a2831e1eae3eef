#include "settings/command_line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandLineCase {
  std::string command_line;
  bool has_argument;
  std::string argument;
};

TEST(CommandLine, SplitsLikeAWindowsConsoleProgram) {
  const std::string long_host(300, 'h');
  const CommandLineCase cases[] = {
      {"quorval.exe", false, ""},
      {"quorval.exe   ", false, ""},
      {"quorval.exe 192.0.2.7 extra", true, "192.0.2.7"},           // further arguments ignored
      {"quorval.exe \"my host\"", true, "my host"},                 // quotes dropped, blank kept
      {"quorval.exe\thost", true, "host"},                          // a tab separates
      {"quorval.exe \"\" host", true, "host"},                      // an empty pair is skipped
      {"quorval.exe \"\"\"\" \"\" host", true, "host"},             // so are several
      {"quorval.exe \"", false, ""},                                // a lone quote at the end
      {"quorval.exe \"\"", false, ""},
      {"quorval.exe a\"b c\"d", true, "ab cd"},                     // stretches join into one token
      {"quorval.exe \"open to the end", true, "open to the end"},
      {"quorval.exe a\\\"b c\"", true, "a\\b c"},                   // no escape byte
      {"\"C:\\Program Files\\quorval.exe\" host", true, "host"},   // a quoted program name
      {"quorval.exe \x01\x1fhost\x02x", true, "host"},              // bytes 1 to 32 separate
      {"quorval.exe my!host !", true, "my!host"},                   // 33 and up do not
      {"quorval.exe !", true, "!"},
      {"quorval.exe " + long_host, true, long_host.substr(0, 255)},
      {"quorval.exe \"" + long_host + "\" next", true, long_host.substr(0, 255)},
  };
  for (const CommandLineCase& c : cases) {
    ShortText argument("unchanged");
    EXPECT_EQ(ArgumentOfCommandLine(c.command_line, argument), c.has_argument) << c.command_line;
    EXPECT_EQ(argument.View(), c.has_argument ? c.argument : "unchanged") << c.command_line;
  }
}

}  // namespace
