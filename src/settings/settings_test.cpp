#include "settings/settings.h"
#include "settings/settings_digest.h"
#include "settings/settings_file.h"
#include "report/error_notes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The file's bytes, handed out `chunk` bytes per read so that lines straddle
// the reader's buffer; a read that would pass `fail_at` fails instead.
struct MemoryFile {
  std::string bytes;
  std::size_t chunk = 4096;
  std::size_t fail_at = std::string::npos;
  std::size_t at = 0;

  static int Read(void* context, unsigned char* buffer, int size, int& error) {
    auto& file = *static_cast<MemoryFile*>(context);
    if (file.at >= file.fail_at) {
      error = EIO;
      return -1;
    }
    std::size_t count = std::min({file.chunk, static_cast<std::size_t>(size), file.bytes.size() - file.at});
    count = std::min(count, file.fail_at - file.at);
    file.bytes.copy(reinterpret_cast<char*>(buffer), count, file.at);
    file.at += count;
    return static_cast<int>(count);
  }
  SettingsSource Source() { return SettingsSource{Read, this}; }
};

// A literal with its zero bytes.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The lines the reading named as setting nothing, as "NUMBER KEY" ("NUMBER"
// alone for a line without a colon), then "more" and "utf16" as told.
std::vector<std::string> named;
void NameLine(std::int32_t number, const ShortText& key, bool has_colon) {
  named.push_back(std::to_string(number) + (has_colon ? " " + std::string(key.View()) : ""));
}
void MoreLines() { named.emplace_back("more"); }
void Utf16() { named.emplace_back("utf16"); }
void Unreadable(int error) { named.push_back("unreadable " + std::to_string(error)); }
void Readable(const SettingsFileAccess& access) { named.push_back("readable " + std::to_string(access.mode)); }
void AccountEdge(std::int32_t number, std::string_view key, std::string_view what) {
  named.push_back(std::to_string(number) + " " + std::string(key) + " " + std::string(what));
}
const SettingsNotes kRecord{NameLine, MoreLines, Utf16, Unreadable, Readable, AccountEdge};

struct ExpectedSettings {
  std::string user_name;
  std::string password;
  std::string address_index;
  std::string interface_name{};
  std::string address_echo{};
};

struct FileCase {
  const char* what;
  std::string bytes;
  ExpectedSettings expected;
};

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void Reset() { settings_ = Settings{}; }
  ExpectedSettings Current() const {
    return {std::string(settings_.UserName.View()), std::string(settings_.Password.View()),
            std::string(settings_.AddressIndex.View()), std::string(settings_.InterfaceName.View()),
            std::string(settings_.AddressEcho.View())};
  }
  // Each file read whole and in small pieces, so that lines straddle the buffer.
  template <std::size_t N>
  void ExpectSettings(const FileCase (&cases)[N]) {
    for (const FileCase& c : cases) {
      for (const std::size_t chunk : {std::size_t{4096}, std::size_t{1}, std::size_t{7}}) {
        Reset();
        MemoryFile file{c.bytes, chunk};
        ApplySettings(file.Source(), kRecord, settings_);
        const ExpectedSettings got = Current();
        EXPECT_EQ(got.user_name, c.expected.user_name) << c.what << ", chunk " << chunk;
        EXPECT_EQ(got.password, c.expected.password) << c.what << ", chunk " << chunk;
        EXPECT_EQ(got.address_index, c.expected.address_index) << c.what << ", chunk " << chunk;
        EXPECT_EQ(got.interface_name, c.expected.interface_name) << c.what << ", chunk " << chunk;
        EXPECT_EQ(got.address_echo, c.expected.address_echo) << c.what << ", chunk " << chunk;
      }
    }
  }
  Settings settings_;
};

TEST_F(SettingsTest, ReadsLinesKeysAndValuesByteForByte) {
  const std::string long_line = "username: " + std::string(290, 'n');
  const FileCase cases[] = {
      {"example", "username: demo\r\npassword: s3cret\r\nuseip#: 1\r\n; by hand\r\n"
                  "Username: other\r\nusername : other\r\n", {"demo", "s3cret", "1"}},
      {"no blank after the colon", "username:alice\r\npassword:s3cret\r\n", {"alice", "s3cret", "0"}},
      {"a tab after the colon", "username:\tdemo\r\n", {"demo", "", "0"}},
      {"a tab after the blank stays", "username: \tdemo\r\n", {"\tdemo", "", "0"}},
      {"nothing after the colon", "username: x\r\nusername:\r\n", {"", "", "0"}},
      {"one blank after the colon", "username: x\r\nusername: \r\n", {"", "", "0"}},
      {"trailing blanks stay", "username: demo  \r\n", {"demo  ", "", "0"}},
      {"further leading blanks stay", "username:  demo\r\n", {" demo", "", "0"}},
      {"a second colon stays", "password: a:b\r\n", {"", "a:b", "0"}},
      {"keys are case-sensitive", "USERNAME: x\r\n username: y\r\n", {"", "", "0"}},
      {"the later line wins", "username: one\r\nusername: two\r\n", {"two", "", "0"}},
      {"no colon, empty lines, other keys", "demo\r\n\r\n:x\r\nhost: y\r\n", {"", "", "0"}},
      {"empty file", "", {"", "", "0"}},
      {"byte 26 first", "\x1ausername: demo\r\n", {"", "", "0"}},
      {"a word as index", "useip#: two\r\n", {"", "", "two"}},
      {"a long line is cut and the next read", long_line + "\r\npassword: p\r\n",
       {std::string(245, 'n'), "p", "0"}},
      {"the 256th byte is the CR", "username: " + std::string(245, 'n') + "\r\npassword: p\r\n",
       {std::string(245, 'n'), "p", "0"}},
      {"CR CR LF", "username: u\r\r\npassword: p\r\n", {"u", "p", "0"}},
      {"byte 26 ends the file", "username: u\x1a\r\npassword: p\r\n", {"u", "", "0"}},
      {"last line without line end", "password: p", {"", "p", "0"}},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBFusername: u\r\npassword: p\r\n", {"u", "p", "0"}},
      {"a byte order mark only at the start", "password: p\r\n\xEF\xBB\xBFusername: u\r\n", {"", "p", "0"}},
      {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBFusername: u\r\n", {"", "", "0"}},
      {"the start of a mark", "\xEF\xBBusername: u\r\n", {"", "", "0"}},
      {"a byte order mark alone", "\xEF\xBB\xBF", {"", "", "0"}},
      {"16-bit encoding", Bytes("u\0s\0e\0r\0:\0 \0x\0\r\0\n\0"), {"", "", "0"}},
      {"UTF-16 with its mark", Bytes("\xFF\xFEu\0s\0e\0r\0n\0a\0m\0e\0:\0 \0x\0\r\0\n\0"), {"", "", "0"}},
      {"zero bytes in a value", Bytes("password: a\0b\r\n"), {"", Bytes("a\0b"), "0"}},
      {"where the address comes from", "iface: pppoe-wan\r\ncheckip: echo.example/ip\r\n",
       {"", "", "0", "pppoe-wan", "echo.example/ip"}},
      {"those keys are case-sensitive too", "Iface: wan\r\nCHECKIP: e\r\niface : x\r\n", {"", "", "0"}},
  };
  ExpectSettings(cases);
}

// Unix editors and here-documents end lines with LF alone, old Macs with CR
// alone; a file mixes them when hands of both kinds have edited it.
TEST_F(SettingsTest, EveryKindOfLineEndSeparatesTheLines) {
  const std::string n244(244, 'n');
  const std::string n245(245, 'n');
  const FileCase cases[] = {
      {"LF alone", "username: a\npassword: p\nuseip#: 1\n", {"a", "p", "1"}},
      {"CR alone", "username: a\rpassword: p\ruseip#: 1\r", {"a", "p", "1"}},
      {"CR LF", "username: a\r\npassword: p\r\nuseip#: 1\r\n", {"a", "p", "1"}},
      {"without an index, LF", "username: a\npassword: p\n", {"a", "p", "0"}},
      {"without an index, CR", "username: a\rpassword: p\r", {"a", "p", "0"}},
      {"mixed in one file", "username: a\npassword: p\r\nuseip#: 1\r", {"a", "p", "1"}},
      {"LF CR is a line end and an empty line", "username: a\n\rpassword: p\n\r", {"a", "p", "0"}},
      {"CR LF is one line end", "username: a\r\n\npassword: p", {"a", "p", "0"}},
      {"an LF as the 255th byte", "username: " + n244 + "\npassword: p\n", {n244, "p", "0"}},
      {"an LF as the 256th byte", "username: " + n245 + "\npassword: p\n", {n245, "p", "0"}},
      {"a long line ending with LF", "username: " + std::string(290, 'n') + "\npassword: p\n",
       {n245, "p", "0"}},
      {"a long line whose rest holds a key", "username: " + n245 + "password: x\npassword: p\n",
       {n245, "p", "0"}},
      {"byte 26 right after an LF", "username: a\n\x1apassword: p\n", {"a", "", "0"}},
      {"a file of LFs", std::string(1000, '\n'), {"", "", "0"}},
      {"the last line without its LF", "username: a\npassword: p", {"a", "p", "0"}},
  };
  ExpectSettings(cases);
}

// An INI file, the natural thing to write in a file called .ini, sets
// nothing: each line that is no comment is named, with its key as written,
// and never what follows the colon, which may be the password.
TEST_F(SettingsTest, NamesEachLineThatSetsNothingButNeverItsValue) {
  const std::string file =
      "[account]\r\nusername = demo\r\npassword = s3cret\r\nUsername: x\r\n# a comment: here\r\n"
      "; another\r\n\r\n \t \r\n  # indented comment\r\nhost: s3cret-host\r\nusername: demo\r\n"
      " password: s3cret\r\n:s3cret\r\n" + std::string(40, 'k') + ": v\r\n";
  for (const std::size_t chunk : {std::size_t{4096}, std::size_t{1}}) {
    Reset();
    named.clear();
    MemoryFile source{file, chunk};
    ApplySettings(source.Source(), kRecord, settings_);
    EXPECT_EQ(named, (std::vector<std::string>{"1", "2", "3", "4 Username", "10 host", "12  password", "13 ",
                                               "14 " + std::string(40, 'k')}))
        << "chunk " << chunk;
    EXPECT_EQ(settings_.UserName.View(), "demo");
  }
}

// Blanks and quotes around the account are sent as written, and named by
// the line that set the key last, once per key, never with the value.
TEST_F(SettingsTest, NamesTheAccountsBlanksAndQuotesButSendsThemAsWritten) {
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> named;
  } cases[] = {
      {"as meant", "username: alice\npassword: p a s s\n", {}},
      {"a trailing blank", "username: alice \npassword: pw\n", {"1 username ends with a blank"}},
      {"a second blank after the colon", "username:  alice\n", {"1 username begins with a blank"}},
      {"a tab at the end", "password: pw\t\n", {"1 password ends with a tab"}},
      {"a tab in front", "password:\t\tpw\n", {"1 password begins with a tab"}},
      {"double quotes", "username: demo\npassword: \"pw\"\n", {"2 password stands in quotes"}},
      {"single quotes", "username: 'demo'\n", {"1 username stands in quotes"}},
      {"one quote alone", "password: \"\n", {}},
      {"quotes that do not match", "password: \"pw'\n", {}},
      {"quotes inside", "password: p\"w\"\n", {}},
      {"both keys, each once", "username: a \npassword: 'b'\n", {"1 username ends with a blank", "2 password stands in quotes"}},
      {"the later line wins", "password: 'b'\npassword: b\nusername: a\nusername: a \n", {"4 username ends with a blank"}},
      {"the other keys keep theirs", "useip#:  1\niface: eth0 \n", {}},
  };
  for (const auto& c : cases) {
    Reset();
    named.clear();
    MemoryFile file{c.file};
    ApplySettings(file.Source(), kRecord, settings_);
    EXPECT_EQ(named, c.named) << c.what;
  }
  MemoryFile file{"password: pw \n"};
  ApplySettings(file.Source(), kRecord, settings_);
  EXPECT_EQ(settings_.Password.View(), "pw ") << "the value is sent as written";
}

TEST_F(SettingsTest, NamesNoMoreThanEightLinesAndAUtf16FileOnce) {
  named.clear();
  MemoryFile many{std::string(20, 'x') + "\n" + "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n"};
  ApplySettings(many.Source(), kRecord, settings_);
  EXPECT_EQ(named, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "more"}));
  named.clear();
  MemoryFile utf16{Bytes("\xFE\xFF\0u\0s\0e\0r\0n\0a\0m\0e\0:\0 \0x\0\r\0\n")};
  EXPECT_FALSE(ApplySettings(utf16.Source(), kRecord, settings_)) << "a UTF-16 file is read as text";
  EXPECT_EQ(named, std::vector<std::string>{"utf16"});
}

TEST_F(SettingsTest, AFailedReadInsideALineDropsThatLineAndKeepsTheEarlierOnes) {
  const std::string bytes = "username: u\r\npassword: p\r\n";
  MemoryFile file{bytes, 4, bytes.find("p\r")};
  ApplySettings(file.Source(), kRecord, settings_);
  EXPECT_EQ(settings_.UserName.View(), "u");
  EXPECT_EQ(settings_.Password.View(), "");
}

TEST_F(SettingsTest, AFailedLineEndDropsTheLine) {
  const std::string bytes = "username: u\r\n";
  MemoryFile file{bytes, 1, bytes.size() - 1};  // fails while looking for the LF
  ApplySettings(file.Source(), kRecord, settings_);
  EXPECT_EQ(settings_.UserName.View(), "");
}

TEST_F(SettingsTest, AFailedEndTestEndsTheRun) {
  const std::string bytes = "username: u\r\n";
  MemoryFile file{bytes, 4096, bytes.size()};
  EXPECT_EXIT(ApplySettings(file.Source(), kRecord, settings_), testing::ExitedWithCode(1),
              "input/output error reading quorval.ini at settings.cpp");
}

// LoadSettings on real files in a directory of its own.
class SettingsFileTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    previous_ = std::filesystem::current_path();
    directory_ = std::filesystem::temp_directory_path() /
                 ("quorval-settings-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  static void Write(const std::string& bytes) {
    std::ofstream("quorval.ini", std::ios::binary) << bytes;
  }
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

// The notes come through the run's own functions: the reading prints nothing.
TEST_F(SettingsFileTest, ReadsTheFileInTheCurrentDirectoryAndTellsItsNotesInOrder) {
  Write("username: demo\r\npassword: pw\r\nuseip#: 2\r\nstray\r\n");
  named.clear();
  LoadSettings(settings_, kRecord);
  EXPECT_EQ(settings_.UserName.View(), "demo");
  EXPECT_EQ(settings_.Password.View(), "pw");
  EXPECT_EQ(settings_.AddressIndex.View(), "2");
  // A file others can read is told before its lines, where the platform has
  // such modes (POSIX: the note's words are the end-to-end suite's).
  std::filesystem::permissions("quorval.ini", std::filesystem::perms(0644));
  named.clear();
  Settings again;
  LoadSettings(again, kRecord);
  const std::vector<std::string> posix{"readable " + std::to_string(0644), "4"};
  EXPECT_TRUE(named == posix || named == std::vector<std::string>{"4"}) << named.front();
}

// What the run tells of them (a directory or another thing named
// quorval.ini) is the run's: the reading says what it found.
TEST_F(SettingsFileTest, AMissingFileOrADirectoryChangesNothingAndIsNoNote) {
  named.clear();
  EXPECT_EQ(LoadSettings(settings_, kRecord).kind, SettingsFileKind::kNone);
  EXPECT_EQ(settings_.AddressIndex.View(), "0");
  std::filesystem::create_directory("quorval.ini");
  EXPECT_EQ(LoadSettings(settings_, kRecord).kind, SettingsFileKind::kDirectory);
  EXPECT_EQ(settings_.UserName.View(), "");
  EXPECT_EQ(settings_.AddressIndex.View(), "0");
  EXPECT_EQ(named, std::vector<std::string>{});
  std::filesystem::remove("quorval.ini");
  Write(Bytes("\xFF\xFEu\0s\0e\0r\0"));
  const SettingsFound utf16 = LoadSettings(settings_, kRecord);
  EXPECT_EQ(utf16.kind, SettingsFileKind::kFile);
  EXPECT_TRUE(utf16.utf16);
}

TEST_F(SettingsFileTest, ALargeFileIsReadThroughTheBuffer) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += "comment line " + std::to_string(i) + "\r\n";
  bytes += "username: last\r\n";
  Write(bytes);
  LoadSettings(settings_, kRecord);
  EXPECT_EQ(settings_.UserName.View(), "last");
}

}  // namespace

// Who else can read the settings: the rest, or the file's group, but for a
// cluster's Secret, another user's file that the run reads through the
// group it is meant for (0440 root:65534 for user 65534).
TEST(SettingsReaders, AGroupsSecretIsTheOnlyGroupReadableFileLeftUnnamed) {
  struct Case {
    unsigned mode;
    bool owned_by_run;
    bool in_files_group;
    bool others_read;
  };
  const Case cases[] = {
      {0440, false, true, false},  // the Secret
      {0444, false, true, true},   // the rest can read it too
      {0440, false, false, true},  // a group the run is not in
      {0640, true, true, true},    // the run's own file, root's 0640 root:root among them
      {0600, true, true, false},   {0400, false, true, false}, {0404, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OthersCanRead(c.mode, c.owned_by_run, c.in_files_group), c.others_read)
        << std::oct << c.mode << " owned " << c.owned_by_run << " in group " << c.in_files_group;
  }
}

// The usage and the note on a line with an unknown key name the keys the
// table holds, in its order, in the words they have always had.
TEST(SettingsKeys, TheListNamesEveryKeyOfTheTable) {
  EXPECT_EQ(SettingsKeyList(" and ").View(), "username, password, useip#, iface, checkip and ping");
  EXPECT_EQ(SettingsKeyList(", ").View(), "username, password, useip#, iface, checkip, ping");
}

namespace {

std::vector<std::string> Digested(const Settings& settings) {
  std::vector<std::string> values;
  const DigestedValues digested = ValuesForTheDigest(settings);  // the views' holder outlives the loop
  for (const std::string_view value : digested.View()) values.emplace_back(value);
  return values;
}

// The digest's list grows by versions: a state kept while only the first
// version's keys existed holds as long as the later ones stay unset.
TEST(SettingsDigestList, TakesALaterVersionOnlyWhenOneOfItsKeysIsSet) {
  Settings settings;
  settings.UserName = "demo";
  settings.Password = "pw";
  settings.HealthPing = "hc.example/abc";  // what is told after the run changes nothing sent
  EXPECT_EQ(Digested(settings), (std::vector<std::string>{"demo", "pw", "0"}));
  settings.AddressEcho = "checkip.example";
  EXPECT_EQ(Digested(settings), (std::vector<std::string>{"demo", "pw", "0", "", "checkip.example"}));
  settings.AddressEcho = "";
  settings.InterfaceName = "eth0";
  EXPECT_EQ(Digested(settings), (std::vector<std::string>{"demo", "pw", "0", "eth0", ""}));
  settings.InterfaceName = "a";  // one byte is a key set
  EXPECT_EQ(Digested(settings), (std::vector<std::string>{"demo", "pw", "0", "a", ""}));
}

}  // namespace

namespace {

// The texts are read once, as the rest of the run takes them.
TEST(InterpretSettings, TheIndexAsANumberAndTheServicesAsHostAndPath) {
  struct Case {
    const char* index;
    std::int32_t position;
  };
  const Case cases[] = {{"0", 0}, {"2", 2}, {"two", 0}, {"", 0}, {"$2", 2}, {" 3", 3}, {"3 ", 0}, {"-1", -1}};
  for (const Case& c : cases) {
    Settings settings;
    settings.AddressIndex = c.index;
    InterpretSettings(settings);
    EXPECT_EQ(settings.AddressPosition, c.position) << c.index;
  }
  Settings settings;
  settings.AddressEcho = "http://checkip.example/ip";
  settings.HealthPing = "https://hc.example/7f3a";
  InterpretSettings(settings);
  EXPECT_EQ(settings.EchoService.host.View(), "checkip.example");
  EXPECT_EQ(settings.EchoService.path.View(), "/ip");
  EXPECT_FALSE(settings.EchoService.not_plain_http);
  EXPECT_EQ(settings.HealthCheck.host.View(), "hc.example");
  EXPECT_TRUE(settings.HealthCheck.not_plain_http);
}

// Whether the file is there or not, the texts are read: the default index too.
TEST_F(SettingsFileTest, LoadSettingsInterpretsTheTextsWithoutAFile) {
  settings_.AddressPosition = 9;
  LoadSettings(settings_, kRecord);
  EXPECT_EQ(settings_.AddressPosition, 0);
  Write("useip#: $3\n");
  LoadSettings(settings_, kRecord);
  EXPECT_EQ(settings_.AddressPosition, 3);
}

}  // namespace
