// The Windows command-line tokenizer on any command line: argument 1 is never
// longer than 255 bytes, never holds a quote byte, and exists only when it is
// not empty.
#include <cstdint>
#include <string_view>

#include "settings/command_line_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view command_line(reinterpret_cast<const char*>(data), size);
  ShortText argument;
  const bool found = ArgumentOfCommandLine(command_line, argument);
  FUZZ_CHECK(found == (argument.Length() > 0));
  FUZZ_CHECK(argument.View().find('"') == std::string_view::npos);
  ShortText again;
  FUZZ_CHECK(ArgumentOfCommandLine(command_line, again) == found && TextEquals(again, argument));
  return 0;
}
