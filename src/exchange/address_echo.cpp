#include "exchange/address_echo.h"

#include <algorithm>

#include "exchange/reply_reader.h"
#include "text/byte_kinds.h"
#include "text/byte_view.h"

namespace {

// A run of digits and dots that is exactly a dotted quad of numbers 0 to 255.
bool ReadQuad(std::string_view run, Ipv4Address& address) {
  unsigned char octets[4] = {};
  int octet = 0;
  int digits = 0;
  unsigned value = 0;
  for (const char c : run) {
    if (c == '.') {
      if (digits == 0 || octet == 3) return false;
      octets[octet++] = static_cast<unsigned char>(value);
      digits = 0;
      value = 0;
      continue;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (++digits > 3 || value > 255) return false;
  }
  if (digits == 0 || octet != 3) return false;
  octets[3] = static_cast<unsigned char>(value);
  std::copy_n(octets, 4, reinterpret_cast<unsigned char*>(&address));
  return true;
}

// The end of the markup that begins at `at`: a comment's "-->", or a tag's
// ">"; the body's end when it never closes.
std::size_t EndOfMarkup(std::string_view body, std::size_t at) {
  const bool comment = Between(body, at, at + 4) == "<!--";
  const std::size_t end = comment ? body.find("-->", at + 4) : body.find('>', at);
  if (end == std::string_view::npos) return body.size();
  return comment ? end + 2 : end;
}

constexpr bool IsSpace(char c) { return IsBlank(static_cast<unsigned char>(c)) || c == '\r' || c == '\n'; }

// The answer's text as its reader sees it: what stands outside its tags and
// comments, each run of blanks, tabs and line ends one blank, none at either
// end. No more of it is kept than an answer that is an address holds.
struct ReaderText {
  char bytes[kMostAnswerText] = {};
  int length = 0;
  bool longer = false;  // more stood: the answer is a page

  void Add(char c) {
    if (length == kMostAnswerText) {
      longer = true;
    } else {
      bytes[length++] = c;
    }
  }
  std::string_view View() const { return {bytes, static_cast<std::size_t>(length)}; }
};

ReaderText TextOf(std::string_view body) {
  ReaderText text;
  bool space = false;
  for (std::size_t at = 0; at < body.size() && !text.longer; ++at) {
    if (body[at] == '<') {
      at = EndOfMarkup(body, at);
    } else if (IsSpace(body[at])) {
      space = text.length > 0;
    } else {
      if (space) text.Add(' ');
      space = false;
      text.Add(body[at]);
    }
  }
  return text;
}

// Numbers between dots that look like an address, four or more of them:
// one that is no dotted quad stands beside an address as a second one.
bool LooksLikeAnAddress(std::string_view run) {
  int dots = 0;
  for (const char c : run) dots += c == '.' ? 1 : 0;
  return dots >= 3;
}

// The one address of the text: every run of digits and dots that is a dotted
// quad (a full stop after it allowed) is the same, and no other run looks
// like an address. Two addresses are no answer to the question.
EchoOutcome OneAddress(std::string_view text, Ipv4Address& address) {
  bool found = false;
  bool another = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsDigit(text[at]) && text[at] != '.') {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < text.size() && (IsDigit(text[at]) || text[at] == '.')) ++at;
    const std::size_t end = at - start > 1 && text[at - 1] == '.' ? at - 1 : at;
    const std::string_view run = Between(text, start, end);
    Ipv4Address quad = 0;
    if (ReadQuad(run, quad)) {
      another = another || (found && quad != address);
      address = found ? address : quad;
      found = true;
    } else {
      another = another || LooksLikeAnAddress(run);
    }
  }
  if (!found) return EchoOutcome::kNoAddress;
  return another ? EchoOutcome::kPage : EchoOutcome::kAddress;
}

}  // namespace

EchoAnswer ReadEchoAnswer(Exchange& exchange) {
  EchoAnswer answer;
  if (exchange.ReplyLen == 0) return answer;
  answer.status = AnswerStatus(exchange);
  answer.outcome = EchoOutcome::kHttpError;
  if (answer.status != kHttpOk) return answer;
  const ReaderText text = TextOf(exchange.Unread());
  answer.outcome = text.longer ? EchoOutcome::kPage : OneAddress(text.View(), answer.address);
  if (answer.outcome != EchoOutcome::kAddress) answer.address = 0;
  return answer;
}

EchoAnswer AskAddressEcho(Exchange& exchange, const HostPath& source, std::string_view version,
                          const ConnectOptions& options, const CaptureBounds& bounds) {
  EchoAnswer answer;
  if (source.not_plain_http) {
    answer.outcome = EchoOutcome::kNotPlainHttp;
  } else if (!GetOverHttp(exchange, source, version, options, bounds)) {
    answer.outcome = EchoOutcome::kNoConnection;
  } else {
    answer = ReadEchoAnswer(exchange);
  }
  return answer;
}
