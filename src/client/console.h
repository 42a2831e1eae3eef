// The report's way to the user: standard output as raw bytes.
#pragma once

#include <string_view>

// Writes the bytes as one piece and checks that every one was taken.
// False, with the system's error code, when any part was refused.
bool ConsoleWrite(std::string_view bytes, int& error);

// The two bytes in front of every report line, as this console shows them.
std::string_view ConsoleBullet();

// Best effort: a fault report that cannot be written has nowhere else to go.
void ConsoleWriteError(std::string_view report);
