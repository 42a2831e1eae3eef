/*
 * Reads the settings and puts into words what was found. LoadAndTellSettings hands LoadSettings a
 * table of callbacks, which tell the notes of the reading, and returns a SettingsFound. A
 * scheduled run without an account later passes that same result to PrintNoAccountLine, which
 * picks its words from it.
 */
#include "run/settings_report.h"

#include <cstdint>
#include <string_view>

#include "report/error_notes.h"
#include "report/report.h"
#include "system/process.h"
#include "text/short_text.h"

namespace {

void ReportLine(std::int32_t number, const ShortText& key, bool has_colon) {
  ReportSettingsLine(number, key, has_colon, SettingsKeyList(" and ").View());
}
void ReportUnreadable(int error) {
  const SettingsName shown = NameOfSettings();
  ReportUnreadableSettings(shown.before, shown.name, error);
}
void ReportReadable(const SettingsFileAccess& access) {
  ReportReadableSettings(access.mode, access.owned_by_run, access.owner, access.run_group);
}
// The entries are matched by position, so their order must follow the fields of SettingsNotes.
constexpr SettingsNotes kToldSettingsNotes{ReportLine,       ReportMoreSettingsLines, ReportUtf16Settings,
                                           ReportUnreadable, ReportReadable,          ReportAccountEdge};

// What stands under quorval.ini's name when it is no file to read.
std::string_view NotAFileWords(SettingsFileKind kind) {
  if (kind == SettingsFileKind::kDirectory) return " is a directory, not a file";
  return kind == SettingsFileKind::kNotAFile ? " is not a regular file" : std::string_view();
}

}  // namespace

SettingsFound LoadAndTellSettings(Settings& settings, bool scheduled) {
  const SettingsFound found = LoadSettings(settings, kToldSettingsNotes);
  const std::string_view what = NotAFileWords(found.kind);
  // Empty words mean there is nothing to add here: the kind is neither a directory nor another
  // non-file.
  if (scheduled || what.empty()) return found;
  const SettingsName shown = NameOfSettings();
  ReportSettingsNotAFile(shown.before, shown.name, what);
  return found;
}

void PrintNoAccountLine(SettingsFound found) {
  const SettingsName shown = NameOfSettings();
  const bool unreadable = found.kind == SettingsFileKind::kUnreadable;
  std::string_view what = NotAFileWords(found.kind);
  // UTF-16 is tested before the kind, or such a file of kind kFile would be told as naming no
  // username.
  if (found.utf16) {
    what = " is in UTF-16, which is not read: save it as UTF-8";
  } else if (found.kind == SettingsFileKind::kFile) {
    what = " names no username";
  } else if (unreadable) {
    what = " cannot be read (";
  }
  // Pieces that do not apply are empty. With kNone the line ends in "there is no " and the name;
  // with kUnreadable the name is followed by " cannot be read (", the system's error and ")".
  PrintUnsentLine({"Nothing sent: no account is set: ", found.kind == SettingsFileKind::kNone ? "there is no " : "",
                   shown.before, shown.name, what, unreadable ? SystemErrorText(found.error) : "",
                   unreadable ? ")" : ""});
}
