// A whole buffer written to a file or a stream: the console's lines and the
// state files' bytes.
#pragma once

#include <cstdint>
#include <string_view>

// A descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;

// Writes all the bytes, going on after a write that took only some of them
// (or, on POSIX, was interrupted). False, with the system's error code, when
// a write fails or takes nothing.
bool WriteAll(FileHandle file, std::string_view bytes, int& error);
