// quorval-keep.dll: the installer's custom action that moves the runs' files
// aside before an upgrade removes the old product (run_files.h), with the
// network condition of the task it removes (network_condition.h). It runs
// from the installer's Binary table, as the new helper is not installed yet,
// in the installing user's own context (immediate). A failure ends the
// installation before anything is removed.
#include <windows.h>

#include "network_condition.h"
#include "run_files.h"

extern "C" __declspec(dllexport) UINT __stdcall KeepForUpgrade(unsigned long /*install*/) {
  // The task goes with the old product: the condition a user set on it is
  // kept first. Without it the task is as the template has it.
  KeepNetworkCondition();
  return KeepRunFiles() ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
}
