// quorval.ini: lines end as text/line_end.h says, a byte 26 ends the file,
// only the first 255 bytes of a line count. Each line is key, colon, one
// separating blank or tab, value.
#include "settings/settings.h"

#include <cstdlib>

#include "report/fault.h"
#include "settings/settings_file.h"
#include "system/process.h"
#include "text/byte_kinds.h"
#include "text/line_split.h"
#include "text/text_number.h"

namespace {

constexpr unsigned char kEndOfFile = 26;
// More lines than this that set nothing are not named one by one: a file of
// another kind would fill the log.
constexpr int kMostNamedLines = 8;

// Buffered bytes of the source with a few bytes of look-ahead.
class SettingsBytes {
 public:
  explicit SettingsBytes(const SettingsSource& source) : source_(source) {}

  // The byte `ahead` places after the next one; false at the end of the
  // source or once a read has failed.
  bool Peek(unsigned char& byte, int ahead = 0) {
    while (count_ - at_ <= ahead) {
      if (!Refill()) return false;
    }
    byte = buffer_[at_ + ahead];
    return true;
  }
  void Skip(int count = 1) { at_ += count; }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }

 private:
  // Keeps the bytes not yet taken and reads more behind them.
  bool Refill() {
    if (failed_ || ended_) return false;
    const int kept = count_ - at_;
    for (int i = 0; i < kept; ++i) buffer_[i] = buffer_[at_ + i];
    at_ = 0;
    count_ = kept;
    const int count = source_.read(source_.context, buffer_ + kept, kCapacity - kept, error_);
    failed_ = count < 0;
    ended_ = count == 0;
    if (count > 0) count_ += count;
    return count > 0;
  }

  static constexpr int kCapacity = 4096;
  SettingsSource source_;
  unsigned char buffer_[kCapacity]{};
  int at_ = 0;
  int count_ = 0;
  int error_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};


// Whether the source begins with these bytes.
bool BeginsWith(SettingsBytes& bytes, std::string_view mark) {
  unsigned char byte = 0;
  for (std::size_t i = 0; i < mark.size(); ++i) {
    if (!bytes.Peek(byte, static_cast<int>(i)) || byte != static_cast<unsigned char>(mark[i])) return false;
  }
  return true;
}

// Notepad's "UTF-8 with BOM" puts a byte order mark in front of the first
// key; a UTF-16 file, whose keys hold zero bytes, sets nothing at all. False
// for the latter.
bool PassByteOrderMark(SettingsBytes& bytes, const SettingsNotes& notes) {
  if (BeginsWith(bytes, "\xEF\xBB\xBF")) bytes.Skip(3);
  if (BeginsWith(bytes, "\xFF\xFE") || BeginsWith(bytes, "\xFE\xFF")) {
    notes.utf16();
    return false;
  }
  return true;
}


bool SetsNothingAndSaysSo(const ShortText& line) {
  for (const unsigned char byte : line.View()) {
    if (!IsBlank(byte)) return byte == '#' || byte == ';';
  }
  return true;  // empty, or blanks alone
}

// A line that was not understood: its number, and the key before its colon
// when it has one.
void NameLine(std::int32_t number, SettingsLine kind, const ShortText& line, int& named,
              const SettingsNotes& notes) {
  if (kind != SettingsLine::kNoColon && kind != SettingsLine::kUnknownKey) return;
  ++named;
  if (named > kMostNamedLines + 1) return;
  if (named == kMostNamedLines + 1) {
    notes.more_lines();
    return;
  }
  const std::int32_t colon = FindText(":", line);
  notes.line(number, colon == 0 ? ShortText() : SubText(line, 1, colon - 1), colon != 0);
}

int ReadFromFile(void* context, unsigned char* buffer, int size, int& error) {
  return ReadSettingsFile(*static_cast<SettingsFileHandle*>(context), buffer, size, error);
}

// The lines that set the account's two keys last, for what their values look like.
struct AccountLines {
  std::int32_t username = 0;
  std::int32_t password = 0;
};

// What the value's blanks and quotes may say that the user did not mean;
// nothing when it looks as meant.
std::string_view EdgeOf(const ShortText& value) {
  if (value.Length() == 0) return {};
  const unsigned char first = value.At(1);
  const unsigned char last = value.At(value.Length());
  if (IsBlank(first)) return first == ' ' ? "begins with a blank" : "begins with a tab";
  if (IsBlank(last)) return last == ' ' ? "ends with a blank" : "ends with a tab";
  if (value.Length() >= 2 && first == last && (first == '"' || first == '\'')) return "stands in quotes";
  return {};
}

void NameAccountEdges(const Settings& settings, const AccountLines& lines, const SettingsNotes& notes) {
  if (notes.account_edge == nullptr) return;
  const struct {
    std::string_view key;
    const ShortText& value;
    std::int32_t line;
  } account[] = {{"username", settings.UserName, lines.username}, {"password", settings.Password, lines.password}};
  for (const auto& key : account) {
    const std::string_view edge = EdgeOf(key.value);
    if (key.line != 0 && !edge.empty()) notes.account_edge(key.line, key.key, edge);
  }
}

// Splits one line at its first colon and applies it when the key is known.
// The value is what follows the colon, less one blank or tab right after it.
SettingsLine ApplySettingsLine(const ShortText& line, Settings& settings) {
  const std::int32_t colon = FindText(":", line);
  if (colon == 0) return SetsNothingAndSaysSo(line) ? SettingsLine::kPassedOver : SettingsLine::kNoColon;
  const ShortText key = SubText(line, 1, colon - 1);
  ShortText value = SubText(line, colon + 1, ShortText::kCapacity);
  // The one separating byte, when it is a blank or a tab.
  if (value.Length() > 0 && IsBlank(value.At(1))) CutText(value, 1, 1);
  for (const SettingsKey& known : kSettingsKeys) {
    if (key.View() != known.Key()) continue;
    ShortText& setting = settings.*known.field;
    setting = value;
    if (known.drops_end_blanks) {
      while (setting.Length() > 0 && IsBlank(setting.At(setting.Length()))) CutText(setting, setting.Length(), 1);
    }
    return SettingsLine::kSet;
  }
  return SetsNothingAndSaysSo(line) ? SettingsLine::kPassedOver : SettingsLine::kUnknownKey;
}

}  // namespace

ShortText SettingsKeyList(std::string_view last_joint) {
  ShortText list(kSettingsKeys[0].Key());
  constexpr std::size_t kCount = sizeof kSettingsKeys / sizeof kSettingsKeys[0];
  for (std::size_t i = 1; i < kCount; ++i) {
    AppendText(list, i + 1 == kCount ? last_joint : ", ");
    AppendText(list, kSettingsKeys[i].Key());
  }
  return list;
}

bool ApplySettings(const SettingsSource& source, const SettingsNotes& notes, Settings& settings) {
  SettingsBytes bytes(source);
  if (!PassByteOrderMark(bytes, notes)) return false;
  int named = 0;
  AccountLines account;
  for (std::int32_t number = 1;; ++number) {
    unsigned char next = 0;
    if (!bytes.Peek(next)) {
      if (bytes.Failed()) FailRun("reading quorval.ini", bytes.Error());
      break;
    }
    if (next == kEndOfFile) break;
    // Every byte, the one after a CR included, comes through a file read that
    // may end or fail; a byte 26 is left for the end test.
    ShortText line;
    TakeLine(bytes, LineEnds::kAtCrOrLf, line, kEndOfFile);
    if (bytes.Failed()) break;  // a line whose reading failed is not used
    const SettingsLine kind = ApplySettingsLine(line, settings);
    if (kind == SettingsLine::kSet && FindText("username:", line) == 1) account.username = number;
    if (kind == SettingsLine::kSet && FindText("password:", line) == 1) account.password = number;
    NameLine(number, kind, line, named, notes);
  }
  NameAccountEdges(settings, account, notes);
  return true;
}

SettingsName NameOfSettings() {
  const char* named = std::getenv("QUORVAL_SETTINGS_NAME");
  if (named != nullptr && *named != '\0') return {{}, named};
  return {"quorval.ini in ", WorkingFolder()};
}

namespace {

SettingsFound ReadSettingsFile(Settings& settings, const SettingsNotes& notes) {
  SettingsFileHandle file = 0;
  SettingsFound found;
  found.kind = OpenSettingsFile("quorval.ini", file, found.error);
  if (found.kind != SettingsFileKind::kFile) {
    if (found.kind == SettingsFileKind::kUnreadable && notes.unreadable != nullptr) notes.unreadable(found.error);
    return found;
  }
  SettingsFileAccess access;
  if (OthersCanReadSettingsFile(file, access) && notes.readable != nullptr) notes.readable(access);
  found.utf16 = !ApplySettings(SettingsSource{ReadFromFile, &file}, notes, settings);
  CloseSettingsFile(file);
  return found;
}

}  // namespace

SettingsFound LoadSettings(Settings& settings, const SettingsNotes& notes) {
  const SettingsFound found = ReadSettingsFile(settings, notes);
  InterpretSettings(settings);
  return found;
}

void InterpretSettings(Settings& settings) {
  settings.AddressPosition = TextToInt(settings.AddressIndex);
  settings.EchoService = ParseHostPath(settings.AddressEcho);
  settings.HealthCheck = ParseHostPath(settings.HealthPing);
}
