#include "report_text.h"

namespace {

constexpr unsigned char kBullet = 0xFE;
constexpr std::string_view kSquare = "\xE2\x96\xA0";
constexpr std::string_view kBulletAndBlank = "\xFE ";

// Code page 1252's characters for the bytes 0x80 to 0x9F (0 where it has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsLineStart(std::string_view text, std::size_t at) {
  return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

// The length of the UTF-8 sequence at `at`, or 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0               ? 3
                             : lead >= 0xC2               ? 2
                                                          : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Whether every byte but the bullets at a line's start is UTF-8 already.
bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80 || (byte == kBullet && IsLineStart(text, at))) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::size_t PutUtf8(char* out, std::size_t at, char16_t code) {
  if (code < 0x80) {
    out[at++] = static_cast<char>(code);
  } else if (code < 0x800) {
    out[at++] = static_cast<char>(0xC0 | (code >> 6));
    out[at++] = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out[at++] = static_cast<char>(0xE0 | (code >> 12));
    out[at++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[at++] = static_cast<char>(0x80 | (code & 0x3F));
  }
  return at;
}

char16_t FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0)
    return kCp1252High[byte - 0x80] != 0 ? kCp1252High[byte - 0x80] : u'?';
  return byte;
}

}  // namespace

std::size_t ReportForNotepad(std::string_view report, char* out) {
  const bool utf8 = IsUtf8(report);
  std::size_t length = 0;
  for (std::size_t at = 0; at < report.size(); ++at) {
    const auto byte = static_cast<unsigned char>(report[at]);
    if (byte == kBullet && IsLineStart(report, at)) {
      for (const char c : kSquare) out[length++] = c;
    } else if (byte < 0x80 || utf8) {
      out[length++] = report[at];
    } else {
      length = PutUtf8(out, length, FromCp1252(byte));
    }
  }
  return length;
}

std::string_view OutcomeLine(std::string_view report) {
  std::string_view reason;
  std::size_t at = 0;
  while (at < report.size()) {
    std::size_t end = at;
    while (end < report.size() && report[end] != '\r' && report[end] != '\n') ++end;
    const std::string_view line(report.data() + at, end - at);
    // Not substr, which may throw: the launcher takes nothing of the C++ runtime.
    if (line.size() > kBulletAndBlank.size() && line[0] == kBulletAndBlank[0] && line[1] == ' ') {
      const std::string_view text(line.data() + 2, line.size() - 2);
      if (text == "Done.") return reason;
      reason = text;
    }
    at = end + 1;
  }
  return reason;
}
