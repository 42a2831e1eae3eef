#include "client/state_warning.h"

#include "client/console.h"
#include "client/process.h"
#include "text/text_number.h"

namespace {

// The program's name, the folder (up to 4096 bytes) and a short error text.
constexpr std::size_t kWarningCapacity = 4608;

}  // namespace

void ReportStateNotKept(const StateFault& fault) {
  char warning[kWarningCapacity];
  std::size_t length = 0;
  const ShortText code = IntToText(fault.error);
  for (const std::string_view piece :
       {ProgramFile(), std::string_view(": the state could not be kept in "), StateFolderName(),
        std::string_view(" ("), std::string_view(fault.step), std::string_view(": "),
        std::string_view(fault.error != 0 ? SystemErrorText(fault.error) : "no random bytes"),
        std::string_view(" ("), code.View(), std::string_view(")); the next run sends again\n")}) {
    for (const char c : piece) {
      if (length < kWarningCapacity - 1) warning[length++] = c;
    }
  }
  warning[length - 1] = '\n';  // a cut message still ends its line
  ConsoleWriteError(std::string_view(warning, length));
}
