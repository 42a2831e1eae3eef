// The Windows command line is one text that begins with the program's name.
// Tokens are separated by bytes 1 to 32; an empty pair of quotes between tokens
// is skipped; inside a token a double quote opens a stretch that runs to the
// next double quote (or the end) and keeps blanks; there is no escape byte.
#include "settings/command_line_text.h"

#include "text/byte_view.h"

namespace {

constexpr char kQuote = '"';

bool IsSeparator(unsigned char byte) { return byte >= 1 && byte <= 32; }

void SkipToToken(std::string_view text, std::size_t& at) {
  for (;;) {
    while (at < text.size() && IsSeparator(static_cast<unsigned char>(text[at]))) ++at;
    if (at + 1 < text.size() && text[at] == kQuote && text[at + 1] == kQuote) {
      at += 2;
      continue;
    }
    return;
  }
}

// Reads one token from `at`, keeping its first 255 bytes and consuming the rest.
ShortText ReadToken(std::string_view text, std::size_t& at) {
  ShortText token;
  while (at < text.size()) {
    const char byte = text[at];
    if (byte == kQuote) {
      const std::size_t close = text.find(kQuote, at + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      AppendText(token, Between(text, at + 1, end));
      at = close == std::string_view::npos ? end : close + 1;
      continue;
    }
    if (static_cast<unsigned char>(byte) <= 32) break;
    AppendText(token, Between(text, at, at + 1));
    ++at;
  }
  return token;
}

}  // namespace

bool ArgumentOfCommandLine(std::string_view command_line, ShortText& argument) {
  std::size_t at = 0;
  SkipToToken(command_line, at);
  ReadToken(command_line, at);  // the program's own name
  SkipToToken(command_line, at);
  const ShortText token = ReadToken(command_line, at);
  if (token.Length() == 0) return false;
  argument = token;
  return true;
}
