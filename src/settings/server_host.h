// The update server the run contacts.
#pragma once

#include "text/short_text.h"

// The built-in host, until argument 1 of the command line replaces it.
extern ShortText ServerHost;
