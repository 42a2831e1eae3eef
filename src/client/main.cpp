#include "client/process.h"
#include "client/update_run.h"
#include "net/socket_layer.h"

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  InitialiseNetworkLayer();
  UpdateRun();
  return 0;
}
