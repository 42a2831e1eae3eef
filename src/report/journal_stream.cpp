#include "report/journal_stream.h"

#include "text/text_number.h"

namespace {

// Reads a decimal number that ends where `value` ends or at `stop`; false for
// an empty number, any other byte, or a value past 64 bits.
bool ReadNumber(std::string_view& value, char stop, std::uint64_t& number) {
  const DecimalDigits digits = ReadDecimalDigits(value, ~static_cast<std::uint64_t>(0));
  if (digits.count == 0 || !digits.fits || (digits.count < value.size() && value[digits.count] != stop)) {
    return false;
  }
  number = digits.value;
  value.remove_prefix(digits.count);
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
