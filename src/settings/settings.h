// The account and the address choice, from quorval.ini in the current directory.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings_file.h"
#include "text/host_path.h"
#include "text/short_text.h"

// What quorval.ini sets, one value for the run: LoadSettings fills it once,
// and the run passes it down. The fields keep the names and the sizes the
// program has always given these settings; a new one starts as a file that
// does not name it leaves it.
struct Settings {
  ShortText UserName;
  ShortText Password;
  ShortText AddressIndex{"0"};
  // Where the address comes from, when not by its index: an interface's name
  // ("iface"), or an address echo service, "HOST[/PATH]" ("checkip"). Empty
  // when the file does not name one.
  ShortText InterfaceName;
  ShortText AddressEcho;
  // A health check's address, "HOST[/PATH]" ("ping"): told after every run
  // whether it went well. Empty when the file does not name one.
  ShortText HealthPing;

  // What the texts are read as, once the file has been read
  // (InterpretSettings): the index as a number, by TextToInt's rules, and
  // the echo service and the health check as host and path. The texts stay
  // as the file gave them, for the state's digest and the run's messages.
  std::int32_t AddressPosition = 0;
  HostPath EchoService;
  HostPath HealthCheck;
};

// Reads the texts as what they are; LoadSettings does it once, whether the
// file was there or not.
void InterpretSettings(Settings& settings);

// The keys of quorval.ini, each with the field it sets: the one list, which
// the reader, the suites and the fuzz target take. The keys the program
// added take their values as pasted, blanks after them dropped; the others
// keep every byte, as they always have.
// The key is held in the table itself, not pointed to: the table then needs
// no relocation, and stays with the program's other constants.
struct SettingsKey {
  char key[9];
  ShortText Settings::*field;
  bool drops_end_blanks;

  std::string_view Key() const { return key; }
};
inline constexpr SettingsKey kSettingsKeys[] = {
    {"username", &Settings::UserName, false},  {"password", &Settings::Password, false},
    {"useip#", &Settings::AddressIndex, false}, {"iface", &Settings::InterfaceName, true},
    {"checkip", &Settings::AddressEcho, true},  {"ping", &Settings::HealthPing, true},
};

// The table's keys in its order, for the usage and the notes that name them:
// each after ", ", the last after `last_joint` (", " or " and ").
ShortText SettingsKeyList(std::string_view last_joint);

// How the lines of a run name quorval.ini: "quorval.ini in FOLDER", the
// working folder where it is read; or the name QUORVAL_SETTINGS_NAME gives,
// which the system units set to the file systemd copies for the run
// (/etc/quorval/quorval.ini), the one the user edits. The file read is
// always quorval.ini in the working folder.
struct SettingsName {
  std::string_view before;  // "quorval.ini in ", or nothing
  std::string_view name;    // the folder, or the whole name
};
SettingsName NameOfSettings();

// What became of the file.
struct SettingsFound {
  SettingsFileKind kind = SettingsFileKind::kNone;  // kFile: it was there and was read
  int error = 0;                                    // kUnreadable: the system's reason
  bool utf16 = false;                               // a file in UTF-16, which is not read
};

// Where the reading tells of the lines that set nothing (not empty, and no
// comment): a line's number and, when it has a colon, its key, never what
// follows the colon; once, that more lines set nothing than are told one by
// one; and of a UTF-16 file, which it does not read. LoadSettings tells, too,
// of a file that is there but cannot be opened (the system's reason) and of
// one that others than its owner can read (its mode), before its lines. The
// run tells them all on standard error; the reading itself prints nothing.
// And of the account's blanks and quotes that may not be meant: a username
// or a password that begins or ends with a blank or a tab, or stands in
// matching quotes, is sent as it is written (a password may end with a
// blank), and named, never with its value: the line that set it, the key,
// and what it was ("ends with a blank").
struct SettingsNotes {
  void (*line)(std::int32_t number, const ShortText& key, bool has_colon);
  void (*more_lines)();
  void (*utf16)();
  void (*unreadable)(int error) = nullptr;
  void (*readable)(const SettingsFileAccess& access) = nullptr;
  void (*account_edge)(std::int32_t number, std::string_view key, std::string_view what) = nullptr;
};

// Fills the settings from the file as far as it sets them; a missing file
// changes nothing and is no note. A file that is there but cannot be opened
// changes nothing either, and is a note, as is a file that others than its
// owner can read.
SettingsFound LoadSettings(Settings& settings, const SettingsNotes& notes);

// Where the settings' bytes come from: returns bytes read, 0 at the end,
// -1 with `error` set on failure.
struct SettingsSource {
  int (*read)(void* context, unsigned char* buffer, int size, int& error);
  void* context;
};

// Reads and applies every line of the source. A UTF-8 byte order mark at its
// start is passed over; false for a file in UTF-16, which is not read.
bool ApplySettings(const SettingsSource& source, const SettingsNotes& notes, Settings& settings);

// What a line of the file did.
enum class SettingsLine : std::uint8_t {
  kSet,         // a known key: its setting took the value
  kPassedOver,  // empty, blanks and tabs alone, or a comment (it begins with # or ;)
  kNoColon,     // not understood: no key and no value
  kUnknownKey,  // not understood: a key that names no setting
};

