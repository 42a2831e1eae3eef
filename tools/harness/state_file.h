// A scheduled run's state file as the suite reads and writes it, from its
// documented format rather than the program's code, so that the suite pins
// the format: a first line "quorval-state 1", one "name value" line for each
// field in a fixed order, and a last line "check HEX", the SipHash-2-4 (key
// "quorval-state-v1") of all the lines before it in 16 lower-case hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StateLine {
  std::string name;
  std::string value;
};

struct StateFile {
  std::vector<StateLine> lines;  // between the version line and the check line

  // The value of a line, or "" when there is none.
  std::string Value(const std::string& name) const;
  std::int64_t Number(const std::string& name) const;
  void Set(const std::string& name, const std::string& value);
};

// False for a file that is not a whole, checked state file.
bool ReadStateFile(const std::string& path, StateFile& file);

// Written with the check that fits its lines.
void WriteStateFile(const std::string& path, const StateFile& file);

// The remembered times moved back by `seconds` (forward for a negative
// count), as if the runs had been that long ago; an update time of 0, none
// yet, stays.
bool MoveStateBack(const std::string& path, std::int64_t seconds);

// SipHash-2-4 of the bytes under a 16-byte key.
std::uint64_t SipHash24(const unsigned char (&key)[16], const std::string& bytes);
