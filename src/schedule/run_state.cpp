// The state file: one "name value" line for each field, in a fixed order,
// behind a line that names the format and its version, and ended by a digest
// of all the lines before it, so that a file cut short, damaged or written by
// another version reads as no state at all. Texts are written with every
// byte outside the printable ASCII range (and '%' itself) as %XX; numbers in
// decimal, the settings digest in 16 hexadecimal digits.
#include "schedule/run_state.h"
#include "schedule/send_decision.h"

#include "text/byte_view.h"
#include "text/percent_encoding.h"
#include "text/siphash.h"
#include "text/text_number.h"

namespace {

constexpr std::string_view kFormat = "quorval-state 1\n";
constexpr std::string_view kCheckName = "check ";
// The check digest guards against damage, not against a forger: its key is fixed.
constexpr SipKey kCheckKey = {
    {'q', 'u', 'o', 'r', 'v', 'a', 'l', '-', 's', 't', 'a', 't', 'e', '-', 'v', '1'}};
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kOutcomeNames[] = {"updated", "refused", "http", "connect", "silent"};
constexpr std::int64_t kMostSeconds = 253402300799;  // 9999-12-31 23:59:59
constexpr std::int64_t kMostCode = 2147483647;

enum class Form : std::uint8_t { kText, kDigest, kTime, kOutcome, kBackoff };
struct Line {
  std::string_view name;
  Form form;
};
constexpr Line kLines[] = {{"address ", Form::kText},    {"account ", Form::kText},
                           {"server ", Form::kText},     {"settings ", Form::kDigest},
                           {"updated ", Form::kTime},    {"requested ", Form::kTime},
                           {"outcome ", Form::kOutcome}, {"backoff ", Form::kBackoff}};

// The fields of the lines that hold a text or a time; for a state read or written.
template <typename State>
auto& TextOf(State& state, int line) {
  return line == 0 ? state.address : (line == 1 ? state.account : state.server);
}
template <typename State>
auto& TimeOf(State& state, int line) {
  return line == 4 ? state.updated_at : (line == 5 ? state.requested_at : state.backoff);
}

constexpr PercentRule kTextRule = PercentRule::kVisibleButPercent;

class FileWriter {
 public:
  explicit FileWriter(char (&file)[kStateFileMost]) : file_(file) {}

  void Add(std::string_view bytes) {
    for (const char c : bytes) AddByte(c);
  }
  void AddByte(char c) {
    if (length_ < kStateFileMost) file_[length_++] = c;
  }
  void AddText(const ShortText& text) {
    char encoded[ShortText::kCapacity * 3];
    Add({encoded, PercentEncode(text.View(), kTextRule, encoded)});
  }
  void AddDecimal(std::int64_t value) {
    if (value < 0) AddByte('-');
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude > 0);
    while (count > 0) AddByte(digits[--count]);
  }
  void AddHex(std::uint64_t value) {
    for (int shift = 60; shift >= 0; shift -= 4) AddByte(kHexDigits[(value >> shift) & 15]);
  }
  std::string_view Written() const { return {file_, static_cast<std::size_t>(length_)}; }

 private:
  char (&file_)[kStateFileMost];
  int length_ = 0;
};

// A digit of hexadecimal as the writer writes it in numbers, in lower case;
// 16 for any other byte.
unsigned HexValue(char c) {
  unsigned value = 0;
  while (value < 16 && kHexDigits[value] != c) ++value;
  return value;
}

bool DecodeHex(std::string_view value, std::uint64_t& number) {
  number = 0;
  for (const char c : value) {
    const unsigned digit = HexValue(c);
    if (digit == 16) return false;
    number = (number << 4) | digit;
  }
  return value.size() == 16;
}

// Plain decimal as the writer writes it: an optional minus sign, no leading
// zero, within the bounds.
bool DecodeDecimal(std::string_view value, std::int64_t low, std::int64_t high,
                   std::int64_t& number) {
  const bool negative = !value.empty() && value[0] == '-';
  if (negative) value.remove_prefix(1);
  if (value.empty() || (value[0] == '0' && value.size() > 1)) return false;
  const DecimalDigits digits = ReadDecimalDigits(value, 999999999999999999);
  if (!digits.fits || digits.count != value.size()) return false;
  const auto magnitude = static_cast<std::int64_t>(digits.value);
  number = negative ? -magnitude : magnitude;
  return !(negative && magnitude == 0) && number >= low && number <= high;
}

bool DecodeText(std::string_view value, ShortText& text) {
  text.length = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    auto byte = static_cast<unsigned char>(value[at]);
    if (byte == '%') {
      if (at + 2 >= value.size()) return false;
      const unsigned high = UpperHexValue(value[at + 1]);
      const unsigned low = UpperHexValue(value[at + 2]);
      if (high == 16 || low == 16) return false;
      byte = static_cast<unsigned char>(high * 16 + low);
      if (StandsAsItIs(byte, kTextRule)) return false;  // one way only to write each byte
      at += 2;
    } else if (!StandsAsItIs(byte, kTextRule)) {
      return false;
    }
    if (text.length == ShortText::kCapacity) return false;
    text.bytes[text.length++] = byte;
  }
  return true;
}

bool DecodeOutcome(std::string_view value, RunState& state) {
  const std::size_t blank = value.find(' ');
  std::int64_t code = 0;
  if (!DecodeDecimal(From(value, blank + 1), -kMostCode - 1, kMostCode, code)) return false;
  state.code = static_cast<std::int32_t>(code);
  for (int kind = 0; kind < static_cast<int>(std::size(kOutcomeNames)); ++kind) {
    state.outcome = static_cast<Outcome>(kind);
    if (Between(value, 0, blank) == kOutcomeNames[kind]) return blank != std::string_view::npos;
  }
  return false;
}

bool DecodeLine(RunState& state, int line, std::string_view value) {
  switch (kLines[line].form) {
    case Form::kText:
      return DecodeText(value, TextOf(state, line));
    case Form::kDigest:
      return DecodeHex(value, state.settings_digest);
    case Form::kTime:
      return DecodeDecimal(value, 0, kMostSeconds, TimeOf(state, line));
    case Form::kOutcome:
      return DecodeOutcome(value, state);
    case Form::kBackoff:
      // The longest back-off the decision keeps is the longest one read back.
      return DecodeDecimal(value, 0, kLongestBackoff, state.backoff);
  }
  return false;
}

// The digest on the file's last line, of all the lines before it.
std::uint64_t StateFileCheck(std::string_view lines) {
  return SipHash24(kCheckKey, lines);
}

}  // namespace

int FormatState(const RunState& state, char (&file)[kStateFileMost]) {
  FileWriter out(file);
  out.Add(kFormat);
  for (int line = 0; line < static_cast<int>(std::size(kLines)); ++line) {
    out.Add(kLines[line].name);
    switch (kLines[line].form) {
      case Form::kText:
        out.AddText(TextOf(state, line));
        break;
      case Form::kDigest:
        out.AddHex(state.settings_digest);
        break;
      case Form::kOutcome:
        out.Add(kOutcomeNames[static_cast<int>(state.outcome)]);
        out.AddByte(' ');
        out.AddDecimal(state.code);
        break;
      case Form::kTime:
      case Form::kBackoff:
        out.AddDecimal(TimeOf(state, line));
        break;
    }
    out.AddByte('\n');
  }
  const std::uint64_t check = StateFileCheck(out.Written());
  out.Add(kCheckName);
  out.AddHex(check);
  out.AddByte('\n');
  return static_cast<int>(out.Written().size());
}

bool ParseState(std::string_view file, RunState& state) {
  const std::size_t check_at = file.rfind(kCheckName);
  std::uint64_t check = 0;
  if (file.size() > kStateFileMost || Between(file, 0, kFormat.size()) != kFormat ||
      check_at == std::string_view::npos || file.back() != '\n' ||
      !DecodeHex(Between(file, check_at + kCheckName.size(), file.size() - 1), check) ||
      StateFileCheck(Between(file, 0, check_at)) != check) {
    return false;
  }
  std::string_view rest = Between(file, kFormat.size(), check_at);
  for (int line = 0; line < static_cast<int>(std::size(kLines)); ++line) {
    const std::string_view name = kLines[line].name;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || Between(rest, 0, name.size()) != name || end < name.size() ||
        !DecodeLine(state, line, Between(rest, name.size(), end))) {
      return false;
    }
    rest = From(rest, end + 1);
  }
  return rest.empty();
}
