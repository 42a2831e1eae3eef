#include "report/journal_stream.h"

namespace {

// Reads a decimal number that ends where `value` ends or at `stop`; false for
// an empty number, any other byte, or a value past 64 bits.
bool ReadNumber(std::string_view& value, char stop, std::uint64_t& number) {
  constexpr std::uint64_t kMost = ~static_cast<std::uint64_t>(0);
  number = 0;
  std::size_t at = 0;
  for (; at < value.size() && value[at] != stop; ++at) {
    const char c = value[at];
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (number > (kMost - digit) / 10) return false;
    number = number * 10 + digit;
  }
  if (at == 0) return false;
  value.remove_prefix(at);
  return true;
}

}  // namespace

bool NamesStream(std::string_view value, std::uint64_t device, std::uint64_t inode) {
  std::uint64_t named_device = 0;
  std::uint64_t named_inode = 0;
  if (!ReadNumber(value, ':', named_device) || value.empty()) return false;
  value.remove_prefix(1);  // the colon
  return ReadNumber(value, ':', named_inode) && value.empty() && named_device == device &&
         named_inode == inode;
}
