// quorval.ini: lines end as text/line_end.h says, a byte 26 ends the file,
// only the first 255 bytes of a line count. Each line is key, colon, one
// separating byte, value.
#include "client/settings.h"

#include "client/fault.h"
#include "client/settings_file.h"
#include "text/line_end.h"

ShortText UserName;
ShortText Password;
ShortText AddressIndex("0");
ShortText InterfaceName;
ShortText AddressEcho;

namespace {

constexpr unsigned char kEndOfFile = 26;

// Buffered bytes of the source with one byte of look-ahead.
class SettingsBytes {
 public:
  explicit SettingsBytes(const SettingsSource& source) : source_(source) {}

  // False at the end of the source or once a read has failed.
  bool Peek(unsigned char& byte) {
    if (at_ == count_ && !Refill()) return false;
    byte = buffer_[at_];
    return true;
  }
  void Skip() { ++at_; }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }

 private:
  bool Refill() {
    if (failed_ || ended_) return false;
    const int count = source_.read(source_.context, buffer_, sizeof buffer_, error_);
    failed_ = count < 0;
    ended_ = count == 0;
    at_ = 0;
    count_ = count > 0 ? count : 0;
    return count > 0;
  }

  SettingsSource source_;
  unsigned char buffer_[4096]{};
  int at_ = 0;
  int count_ = 0;
  int error_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

ShortText ReadLine(SettingsBytes& bytes) {
  ShortText line;
  unsigned char byte = 0;
  while (line.length < ShortText::kCapacity && bytes.Peek(byte) && !EndsSettingsLine(byte) &&
         byte != kEndOfFile) {
    line.bytes[line.length++] = byte;
    bytes.Skip();
  }
  return line;
}

// Skips the rest of a long line and its line end: an LF alone, or a CR and
// one LF right after it. A byte 26 is left for the end test. Here every byte,
// the one after a CR included, comes through a file read that may end or
// fail, and byte 26 ends the text.
void SkipLineEnd(SettingsBytes& bytes) {
  unsigned char byte = 0;
  while (bytes.Peek(byte) && byte != kEndOfFile) {
    bytes.Skip();
    if (byte == kLf) return;
    if (byte == kCr) {
      if (bytes.Peek(byte) && BelongsToLineEnd(byte)) bytes.Skip();
      return;
    }
  }
}

int ReadFromFile(void* context, unsigned char* buffer, int size, int& error) {
  return ReadSettingsFile(*static_cast<SettingsFileHandle*>(context), buffer, size, error);
}

}  // namespace

void ApplySettingsLine(const ShortText& line) {
  const std::int32_t colon = FindText(":", line);
  const ShortText key = SubText(line, 1, colon - 1);
  ShortText value = line;
  // The key, the colon and the one byte after it, whatever that byte is.
  CutText(value, 1, key.Length() + 2);
  if (TextEquals(key, "username")) UserName = value;
  if (TextEquals(key, "password")) Password = value;
  if (TextEquals(key, "useip#")) AddressIndex = value;
  if (TextEquals(key, "iface")) InterfaceName = value;
  if (TextEquals(key, "checkip")) AddressEcho = value;
}

void ApplySettings(const SettingsSource& source) {
  SettingsBytes bytes(source);
  for (;;) {
    unsigned char next = 0;
    if (!bytes.Peek(next)) {
      if (bytes.Failed()) FailRun("reading quorval.ini", bytes.Error());
      return;
    }
    if (next == kEndOfFile) return;
    const ShortText line = ReadLine(bytes);
    SkipLineEnd(bytes);
    if (bytes.Failed()) return;  // a line whose reading failed is not used
    ApplySettingsLine(line);
  }
}

void LoadSettings() {
  SettingsFileHandle file = 0;
  if (!OpenSettingsFile("quorval.ini", file)) return;
  ApplySettings(SettingsSource{ReadFromFile, &file});
  CloseSettingsFile(file);
}
