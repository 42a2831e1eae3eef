// The service manager tells a program that its output goes to the journal by
// naming the stream in JOURNAL_STREAM as "DEVICE:INODE", both in decimal. The
// name is inherited by every child, so it counts only for the very stream it
// names: output redirected elsewhere is no journal.
#pragma once

#include <cstdint>
#include <string_view>

// True when `value` is exactly the decimal device, a colon and the decimal inode.
bool NamesStream(std::string_view value, std::uint64_t device, std::uint64_t inode);
