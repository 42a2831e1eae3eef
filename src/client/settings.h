// The account and the address choice, from quorval.ini in the current directory.
#pragma once

#include "text/short_text.h"

extern ShortText UserName;
extern ShortText Password;
extern ShortText AddressIndex;
// Where the address comes from, when not by its index: an interface's name
// ("iface"), or an address echo service, "HOST[/PATH]" ("checkip"). Empty
// when the file does not name one.
extern ShortText InterfaceName;
extern ShortText AddressEcho;

// Fills the settings from the file as far as it sets them; a missing or
// unopenable file changes nothing and reports nothing.
void LoadSettings();

// Where the settings' bytes come from: returns bytes read, 0 at the end,
// -1 with `error` set on failure.
struct SettingsSource {
  int (*read)(void* context, unsigned char* buffer, int size, int& error);
  void* context;
};

// Reads and applies every line of the source.
void ApplySettings(const SettingsSource& source);

// Splits one line at its first colon and applies it when the key is known.
void ApplySettingsLine(const ShortText& line);
