// A setting that names a service to ask over HTTP: the address echo's
// ("checkip") and the health check's ("ping").
#pragma once

#include "text/short_text.h"

// A setting "HOST[/PATH]": the host, and the path with its leading slash
// ("/" when none is given). It is read as people paste it: blanks around it,
// "http://" in front and ":80" after the host passed over, a query or a
// fragment without a path ("host?format=text"). The program asks over plain
// HTTP on port 80 alone: a setting that names https or another port is
// marked, and never asked.
struct HostPath {
  ShortText host;
  ShortText path;
  bool not_plain_http = false;
};
HostPath ParseHostPath(const ShortText& setting);
