// quorval-keep.dll: the installer's custom action that moves the runs' files
// aside before an upgrade removes the old product (run_files.h). It runs
// from the installer's Binary table, as the new helper is not installed yet,
// in the installing user's own context (immediate). A failure ends the
// installation before anything is removed.
#include <windows.h>

#include "run_files.h"

extern "C" __declspec(dllexport) UINT __stdcall KeepForUpgrade(unsigned long /*install*/) {
  return KeepRunFiles() ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
}
