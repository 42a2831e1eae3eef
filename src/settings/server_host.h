// The update server the run contacts.
#pragma once

#include "text/short_text.h"

// The built-in host, which argument 1 of the command line replaces.
ShortText DefaultServerHost();
