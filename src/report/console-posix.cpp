#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "report/console.h"
#include "report/journal_stream.h"
#include "system/write_all.h"

namespace {

constexpr std::string_view kSquare = "\xE2\x96\xA0 ";

// The report's bullet is the byte 254, which is no character in UTF-8: a UTF-8
// terminal is shown the square that byte stands for. Pipes and files get the
// byte, and every line ends in CR LF.
constexpr ConsoleForm kPlain{"\xFE ", "\r\n", "", "", ""};
constexpr ConsoleForm kUtf8Terminal{kSquare, "\r\n", "", "", ""};
// The journal keeps each line as one text message: it wants UTF-8 and LF
// alone, and reads the syslog priority from the line's start.
constexpr ConsoleForm kJournal{kSquare, "\n", "<6>", "<3>", "<4>"};
// For a system logger that a script feeds line by line (a router's logread):
// the journal's priorities and line ends, and no bullet.
constexpr ConsoleForm kLog{"", "\n", "<6>", "<3>", "<4>", true, true};
// For a container's log, which keeps each line as it comes: the logger's
// form without the priorities.
constexpr ConsoleForm kPlainText{"", "\n", "", "", "", true};

bool OutputIsJournal() {
  const char* named = std::getenv("JOURNAL_STREAM");
  struct stat output {};
  if (named == nullptr || ::fstat(STDOUT_FILENO, &output) != 0) return false;
  return NamesStream(named, static_cast<std::uint64_t>(output.st_dev),
                     static_cast<std::uint64_t>(output.st_ino));
}

bool TerminalWantsUtf8() {
  if (::isatty(STDOUT_FILENO) == 0) return false;
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// QUORVAL_REPORT=log asks for the logger's form, QUORVAL_REPORT=plain for
// the plain one, whatever the output is.
bool FormAsked(const char* name) {
  const char* asked = std::getenv("QUORVAL_REPORT");
  return asked != nullptr && std::strcmp(asked, name) == 0;
}

const ConsoleForm& ChooseForm() {
  if (FormAsked("log")) return kLog;
  if (FormAsked("plain")) return kPlainText;
  if (OutputIsJournal()) return kJournal;
  return TerminalWantsUtf8() ? kUtf8Terminal : kPlain;
}

// One thread writes the report; the first line decides for all of them.
const ConsoleForm* chosen_form = nullptr;

}  // namespace

bool ConsoleWrite(std::string_view bytes, int& error) { return WriteAll(STDOUT_FILENO, bytes, error); }

const ConsoleForm& TheConsoleForm() {
  if (chosen_form == nullptr) chosen_form = &ChooseForm();
  return *chosen_form;
}

void ConsoleWriteError(std::string_view report) {
  int ignored = 0;
  WriteAll(STDERR_FILENO, report, ignored);
}

std::string_view OwnTextLineEnd() { return "\n"; }
