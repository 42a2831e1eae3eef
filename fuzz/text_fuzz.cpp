// The text operations on arbitrary texts, positions and counts, against the
// same operations on std::string with the clamping written out.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "text/short_text.h"
#include "text/text_number.h"

namespace {

std::string Model(const std::string& text, std::int64_t position, std::int64_t count) {
  if (position <= 0) position = 1;
  if (position > static_cast<std::int64_t>(text.size())) return "";
  const std::int64_t available = static_cast<std::int64_t>(text.size()) - position + 1;
  return text.substr(static_cast<std::size_t>(position - 1),
                     static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, available)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::int32_t position = input.ConsumeIntegral<std::int32_t>();
  const std::int32_t count = input.ConsumeIntegral<std::int32_t>();
  const std::string a = input.ConsumeRandomLengthString(300);
  const std::string b = input.ConsumeRemainingBytesAsString();
  const ShortText text(a);
  const ShortText other(b);
  const std::string kept = a.substr(0, 255);
  FUZZ_CHECK(text.View() == kept);

  FUZZ_CHECK(SubText(text, position, count).View() == Model(kept, position, count));

  ShortText cut = text;
  CutText(cut, position, count);
  const std::string cut_model = position <= 0 || count <= 0
                                    ? kept
                                    : Model(kept, 1, position - 1) +
                                          Model(kept, static_cast<std::int64_t>(position) + count, 255);
  FUZZ_CHECK(cut.View() == cut_model);

  const std::string needle = b.substr(0, 255);
  const std::size_t found = kept.find(needle);
  FUZZ_CHECK(FindText(other, text) ==
             (needle.empty() || found == std::string::npos ? 0 : static_cast<std::int32_t>(found + 1)));

  FUZZ_CHECK(JoinText(text, other, text).View() == (kept + needle + kept).substr(0, 255));
  FUZZ_CHECK(TextEquals(text, other) == (kept == needle));

  // A number written and read back is the same number; a byte that is no digit
  // after any text makes it no number.
  const std::int32_t value = TextToInt(text);
  if (value != INT32_MIN) FUZZ_CHECK(TextToInt(IntToText(value)) == value);
  if (kept.size() < 255) FUZZ_CHECK(TextToInt(JoinText(text, "x")) == 0);
  return 0;
}
