/*
 * Sets up process, command line and network, then exits with UpdateRun's status.
 */
#include "net/socket_layer.h"
#include "run/update_run.h"
#include "settings/command_line.h"
#include "system/process.h"

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  KeepCommandLine(argc, argv);
  InitialiseNetworkLayer();
  return UpdateRun();
}
