// What the run tells of quorval.ini: the notes of its reading on standard
// error, what stands under its name when it is no file, and the line of a
// scheduled run that found no account in it.
#pragma once

#include "settings/settings.h"

// Reads quorval.ini into the settings, each note told as the reading finds
// it; a console run also says what quorval.ini is when it is no file, as it
// sends the empty account all the same.
SettingsFound LoadAndTellSettings(Settings& settings, bool scheduled);

// "Nothing sent: no account is set: ", and why the file gave none: one
// line, its pieces chosen by what the file was.
void PrintNoAccountLine(SettingsFound found);
