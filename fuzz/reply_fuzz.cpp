// A captured reply through the status, the title scan and the message: the
// reader never passes the capture, the scan never reads more than 201 lines,
// and the message is a table text or the bounded default.
#include <cstdint>
#include <string_view>

#include "exchange/capture_for_test.h"
#include "exchange/reply_result.h"
#include "fuzz_check.h"
#include "text/text_number.h"

namespace {

// The lines consumed between two positions: each ends at a CR.
std::int32_t CrCount(const Exchange& exchange, std::int32_t from, std::int32_t to) {
  std::int32_t count = 0;
  for (std::int32_t i = from; i < to; ++i) count += exchange.ReplyBuffer[i] == 13 ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Exchange exchange;
  LoadCapture(exchange, std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(exchange.ReplyLen >= 0 && exchange.ReplyLen <= kReplyCapacity);
  FUZZ_CHECK(exchange.ReplyBuffer[exchange.ReplyLen] == 0);
  const std::int32_t status = ReadStatusCode(exchange);
  FUZZ_CHECK(exchange.ReplyPos >= 0 && exchange.ReplyPos <= exchange.ReplyLen);
  FUZZ_CHECK(CrCount(exchange, 0, exchange.ReplyPos) <= 202);  // the status line and at most 201 header lines
  (void)status;

  const std::int32_t body = exchange.ReplyPos;
  const ShortText title = FindReplyTitle(exchange);
  FUZZ_CHECK(exchange.ReplyPos >= body && exchange.ReplyPos <= exchange.ReplyLen);
  FUZZ_CHECK(CrCount(exchange, body, exchange.ReplyPos) <= 201);
  FUZZ_CHECK(exchange.PendingLine.Length() <= ShortText::kCapacity);

  const ReplyResult result = ReturnCodeMessage(title);
  FUZZ_CHECK(result.return_code == TextToInt(title));
  const std::string_view text = result.message.View();
  const std::string_view unknown = "Unknown return code, check for client updates (";
  const bool known = result.return_code >= 1000 && result.return_code <= 1021;
  FUZZ_CHECK(known ? text.substr(0, unknown.size()) != unknown
                   : text.substr(0, unknown.size()) == unknown);
  FUZZ_CHECK(known || title.Length() > 207 || text.back() == ')');
  return 0;
}
