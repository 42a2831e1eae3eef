#include "report/error_notes.h"

#include "report/console.h"
#include "system/process.h"
#include "text/text_number.h"

namespace {

// The program's name, the folder (up to 4096 bytes) and a short error text.
constexpr std::size_t kNoteCapacity = 4608;
// Enough of a key to recognise it by.
constexpr std::int32_t kKeyShown = 32;

// The pieces after the program's name, as one line; a cut line still ends.
// The journal and the logger read it as a warning, so that filtering for
// warnings shows it.
void WriteNote(std::initializer_list<std::string_view> pieces, std::string_view line_end = "\n") {
  char note[kNoteCapacity];
  std::size_t length =
      AppendPieces(note, kNoteCapacity - 2, 0, {TheConsoleForm().warning_prefix, ProgramFile(), ": "});
  length = AppendPieces(note, kNoteCapacity - 2, length, pieces);
  length = AppendPieces(note, kNoteCapacity, length, {line_end});
  ConsoleWriteError(std::string_view(note, length));
}

}  // namespace

void ReportStateNotKept(std::string_view folder, const char* step, int error) {
  const ShortText code = IntToText(error);
  WriteNote({"the state could not be kept in ", folder, " (", step, ": ",
             error != 0 ? SystemErrorText(error) : "no random bytes", " (", code.View(),
             ")); the next run sends again"});
}

void ReportPrivateAddress(const ShortText& address_text) {
  WriteNote({address_text.View(),
             " is a private or reserved address, which nobody on the internet can reach; behind a "
             "router, set \"checkip:\" in quorval.ini to send the public one"});
}

namespace {

// A key as written, cut short; bytes a terminal would act on shown as '?'.
ShortText ShownKey(const ShortText& key) {
  ShortText shown = SubText(key, 1, kKeyShown);
  for (int i = 0; i < shown.length; ++i) {
    if (shown.bytes[i] < 32 || shown.bytes[i] == 127) shown.bytes[i] = '?';
  }
  if (key.Length() > kKeyShown) AppendText(shown, "...");
  return shown;
}

}  // namespace

void ReportUnknownOption(const ShortText& option) {
  const ShortText shown = ShownKey(option);
  // One of the program's own texts, with the usage after it.
  WriteNote({"unknown option ", shown.View()}, OwnTextLineEnd());
}

void ReportSettingsLine(std::int32_t number, const ShortText& key, bool has_colon, std::string_view key_list) {
  const ShortText line = IntToText(number);
  if (!has_colon) {
    constexpr std::string_view kNoColon =
        " sets nothing: it has no colon; a line is a key, a colon, a blank and the value, such as "
        "\"username: demo\"";
    WriteNote({"quorval.ini line ", line.View(), kNoColon});
    return;
  }
  const ShortText shown = ShownKey(key);
  WriteNote({"quorval.ini line ", line.View(), " sets nothing: \"", shown.View(), "\" is no key; the keys are ",
             key_list, ", each followed by a colon, a blank and the value"});
}

void ReportMoreSettingsLines() {
  WriteNote({"quorval.ini: more lines set nothing; they are not named one by one"});
}

void ReportUnreadableSettings(std::string_view before, std::string_view name, int error) {
  WriteNote({before, name, " cannot be read (", SystemErrorText(error), ")"});
}

void ReportNoStateYet(std::string_view folder, bool damaged) {
  WriteNote({damaged ? "the state in " : "no state in ", folder,
             damaged ? " is damaged and is not used" : " yet (a new or empty folder)",
             ": this run sends, and the next ones send only when something changed"});
}

void ReportPingFailed(const ShortText& host, std::string_view why) {
  WriteNote({"the health check at ", host.View(), " was not told of this run (", why, ")"});
}

void ReportUtf16Settings() {
  WriteNote({"quorval.ini is in UTF-16, which is not read: save it as UTF-8 (or ANSI) text"});
}

void ReportReadableSettings(unsigned mode, bool owned_by_run, std::uint32_t owner, std::uint32_t run_group) {
  char octal[5] = {'0', '0', '0', '0', '\0'};
  for (int digit = 3; digit >= 0; --digit, mode >>= 3) octal[digit] = static_cast<char>('0' + (mode & 7U));
  constexpr std::string_view kIntro = "), and it holds the password: ";
  if (owned_by_run) {
    WriteNote({"quorval.ini can be read by others than its owner (mode ", octal, kIntro, "chmod 600 quorval.ini"});
    return;
  }
  // chmod 600 would shut this run out of another user's file.
  const ShortText user = IntToText(static_cast<std::int32_t>(owner));
  const ShortText group = IntToText(static_cast<std::int32_t>(run_group));
  WriteNote({"quorval.ini can be read by others than its owner (mode ", octal, kIntro, "chown ", user.View(), ":",
             group.View(), " quorval.ini && chmod 0440 quorval.ini"});
}

void ReportAccountEdge(std::int32_t number, std::string_view key, std::string_view what) {
  const ShortText line = IntToText(number);
  const bool quotes = what.find("quotes") != std::string_view::npos;
  WriteNote({"quorval.ini line ", line.View(), ": the ", key, " ", what,
             quotes ? ", which are sent as part of it" : ", which is sent as part of it"});
}

void ReportSettingsNotAFile(std::string_view before, std::string_view name, std::string_view what) {
  WriteNote({before, name, what});
}
