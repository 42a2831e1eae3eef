#include "notice_rule.h"

namespace {

// A decimal number up to `stop`, at most 18 digits, which 64 bits always
// hold; false for anything else.
bool ReadNumber(std::string_view text, std::size_t& at, char stop, std::int64_t& number) {
  const std::size_t start = at;
  number = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 18) {
    number = number * 10 + (text[at] - '0');
    ++at;
  }
  if (at == start || at >= text.size() || text[at] != stop) return false;
  ++at;
  return true;
}

std::size_t PutNumber(char* out, std::size_t at, std::uint64_t value) {
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) out[at++] = digits[--count];
  return at;
}

}  // namespace

bool ShouldNotify(const NoticeMemory& before, unsigned long code, std::int64_t now) {
  if (code == 0) return false;
  if (before.last_code == 0) return true;
  // A notification "later" than now was a clock's mistake: it does not hold back this one.
  return now - before.notified_at >= kNoticeAgainAfter || before.notified_at > now;
}

Notice NoticeFor(const NoticeMemory& before, unsigned long code, bool updated, std::int64_t now, bool asked) {
  if (code != 0) return asked || ShouldNotify(before, code, now) ? Notice::kFailure : Notice::kNone;
  // The mended notice stands for the update notice too.
  if (before.last_code != 0 && before.notified_at != 0) return Notice::kMended;
  return asked && updated ? Notice::kUpdated : Notice::kNone;
}

NoticeMemory AfterRun(const NoticeMemory& before, unsigned long code, std::int64_t now,
                      bool notified) {
  return {code, notified ? now : (code == 0 ? 0 : before.notified_at)};
}

std::size_t FormatNotice(const NoticeMemory& memory, char (&out)[kNoticeMost]) {
  std::size_t at = PutNumber(out, 0, memory.last_code);
  out[at++] = ' ';
  at = PutNumber(out, at,
                 static_cast<std::uint64_t>(memory.notified_at < 0 ? 0 : memory.notified_at));
  out[at++] = '\r';
  out[at++] = '\n';
  return at;
}

NoticeMemory ParseNotice(std::string_view text) {
  std::size_t at = 0;
  std::int64_t code = 0;
  std::int64_t notified = 0;
  if (!ReadNumber(text, at, ' ', code) || !ReadNumber(text, at, '\r', notified) ||
      at + 1 != text.size() || text[at] != '\n' || code > 0xFFFFFFFFLL) {
    return {};
  }
  return {static_cast<unsigned long>(code), notified};
}
