// An address echo's answer, and the echo request built from any setting: the
// reader finds an address only in a 200 answer's body, as a run of the bytes
// outside its tags and comments, only where that text is short, and the
// request is one line of plain bytes and two header lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/address_echo.h"
#include "exchange/capture_for_test.h"
#include "exchange/http_get.h"
#include "fuzz_check.h"
#include "net/local_address.h"

namespace {

// The answer with the leading zeros of each number dropped ("010" as "10"),
// as AddressToText writes the numbers of the quad it found.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutLeadingZeros(std::string_view answer) {
  std::string plain;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    if (i == 0 || !IsDigit(answer[i - 1])) {
      while (i + 1 < answer.size() && answer[i] == '0' && IsDigit(answer[i + 1])) ++i;
    }
    plain += answer[i];
  }
  return plain;
}

// The body's bytes outside its tags and comments, as its reader sees them.
std::string OutsideMarkup(std::string_view body) {
  std::string text;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '<') {
      text += body[i];
      continue;
    }
    const bool comment = body.compare(i, 4, "<!--") == 0;
    const std::size_t end = comment ? body.find("-->", i + 4) : body.find('>', i);
    if (end == std::string_view::npos) break;
    i = comment ? end + 2 : end;
  }
  return text;
}

// Its length with blanks, tabs and line ends trimmed and each run of them one byte.
std::size_t ShownLength(const std::string& text) {
  std::size_t length = 0;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = length > 0;
      continue;
    }
    length += space ? 2 : 1;
    space = false;
  }
  return length;
}

void CheckRequest(std::string_view setting) {
  const GetRequest request = BuildGetRequest(ParseHostPath(ShortText(setting)), "0.01");
  const std::string_view bytes = request.View();
  FUZZ_CHECK(request.length <= GetRequest::kCapacity);
  FUZZ_CHECK(bytes.substr(0, 5) == "GET /");
  FUZZ_CHECK(bytes.substr(bytes.size() - 4) == "\r\n\r\n");
  int line_ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') {
      FUZZ_CHECK(i + 1 < bytes.size() && bytes[i + 1] == '\n');
      ++line_ends;
    } else if (byte != '\n' && byte != ' ') {
      FUZZ_CHECK(byte > 32 && byte < 127);
    }
  }
  FUZZ_CHECK(line_ends == 4);  // the request line, Host, User-Agent, the empty line
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Exchange exchange;
  LoadCapture(exchange, input);
  // What the reader sees: the capture up to its first zero byte.
  const std::string_view answer(reinterpret_cast<const char*>(exchange.ReplyBuffer),
                                static_cast<std::size_t>(exchange.ReplyLen));
  const EchoAnswer read = ReadEchoAnswer(exchange);
  FUZZ_CHECK((read.outcome == EchoOutcome::kNoAnswer) == answer.empty());
  FUZZ_CHECK(read.outcome != EchoOutcome::kNoConnection);
  FUZZ_CHECK((read.outcome == EchoOutcome::kHttpError) == (!answer.empty() && read.status != 200));
  if (read.outcome == EchoOutcome::kAddress) {
    // The reader leaves the body unread: what it read the address from.
    const std::string text = OutsideMarkup(exchange.Unread());
    FUZZ_CHECK(read.status == 200);
    FUZZ_CHECK(WithoutLeadingZeros(text).find(AddressToText(read.address).View()) != std::string::npos);
    FUZZ_CHECK(ShownLength(text) <= static_cast<std::size_t>(kMostAnswerText));
  }
  CheckRequest(input.substr(0, 255));
  return 0;
}
