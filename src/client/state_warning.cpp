#include "client/state_warning.h"

#include "client/console.h"
#include "client/process.h"
#include "text/short_text.h"
#include "text/text_number.h"

namespace {

// The program's name, the folder (up to 4096 bytes) and a short error text.
constexpr std::size_t kWarningCapacity = 4608;

}  // namespace

void ReportStateNotKept(const StateFault& fault) {
  char warning[kWarningCapacity];
  const ShortText code = IntToText(fault.error);
  const std::size_t length = AppendPieces(
      warning, kWarningCapacity - 1, 0,
      {ProgramFile(), ": the state could not be kept in ", StateFolderName(), " (", fault.step, ": ",
       fault.error != 0 ? SystemErrorText(fault.error) : "no random bytes", " (", code.View(),
       ")); the next run sends again\n"});
  warning[length - 1] = '\n';  // a cut message still ends its line
  ConsoleWriteError(std::string_view(warning, length));
}
