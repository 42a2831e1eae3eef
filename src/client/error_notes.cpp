#include "client/error_notes.h"

#include "client/console.h"
#include "client/process.h"
#include "text/text_number.h"

namespace {

// The program's name, the folder (up to 4096 bytes) and a short error text.
constexpr std::size_t kNoteCapacity = 4608;

// The pieces after the program's name, as one line; a cut line still ends.
void WriteNote(std::initializer_list<std::string_view> pieces) {
  char note[kNoteCapacity];
  std::size_t length = AppendPieces(note, kNoteCapacity - 1, 0, {ProgramFile(), ": "});
  length = AppendPieces(note, kNoteCapacity - 1, length, pieces);
  note[length++] = '\n';
  ConsoleWriteError(std::string_view(note, length));
}

}  // namespace

void ReportStateNotKept(const StateFault& fault) {
  const ShortText code = IntToText(fault.error);
  WriteNote({"the state could not be kept in ", StateFolderName(), " (", fault.step, ": ",
             fault.error != 0 ? SystemErrorText(fault.error) : "no random bytes", " (", code.View(),
             ")); the next run sends again"});
}

void ReportPrivateAddress(const ShortText& address_text) {
  WriteNote({address_text.View(),
             " is a private or reserved address, which nobody on the internet can reach; behind a "
             "router, set \"checkip:\" in quorval.ini to send the public one"});
}
