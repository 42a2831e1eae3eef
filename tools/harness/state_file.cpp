/*
 * Reads, edits and rewrites state files, with a SipHash of its own for the check line. Reading
 * verifies the version line and the check over the raw bytes before it splits anything into
 * fields. Writing rebuilds the text from the fields and computes a new check, so an edited file is
 * valid again. MoveStateBack chains the two.
 */
#include "state_file.h"

#include <fstream>
#include <sstream>

namespace {

const std::string kVersionLine = "quorval-state 1";
const unsigned char kCheckKey[16] = {'q', 'u', 'o', 'r', 'v', 'a', 'l', '-', 's', 't', 'a', 't', 'e', '-', 'v', '1'};

// The count must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotated(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// One SipRound on the four words.
void Round(std::uint64_t (&v)[4]) {
  v[0] += v[1];
  v[1] = Rotated(v[1], 13) ^ v[0];
  v[0] = Rotated(v[0], 32);
  v[2] += v[3];
  v[3] = Rotated(v[3], 16) ^ v[2];
  v[0] += v[3];
  v[3] = Rotated(v[3], 21) ^ v[0];
  v[2] += v[1];
  v[1] = Rotated(v[1], 17) ^ v[2];
  v[2] = Rotated(v[2], 32);
}

std::uint64_t LittleEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t word = 0;
  // Goes from the last byte down, so the first ends up lowest: 01 02 gives 0x0201. A count of 0
  // gives 0.
  for (std::size_t i = count; i > 0; --i) word = (word << 8) | bytes[i - 1];
  return word;
}

std::string Hex(std::uint64_t value) {
  std::string hex(16, '0');
  // Digits are filled in from the right over zeros, so 255 becomes fourteen zeros and "ff".
  for (int i = 15; i >= 0; --i, value >>= 4) hex[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
  return hex;
}

std::string Body(const StateFile& file) {
  std::string body = kVersionLine + "\n";
  for (const StateLine& line : file.lines) body += line.name + " " + line.value + "\n";
  return body;
}

}  // namespace

std::uint64_t SipHash24(const unsigned char (&key)[16], const std::string& bytes) {
  const std::uint64_t k0 = LittleEndian(key, 8);
  const std::uint64_t k1 = LittleEndian(key + 8, 8);
  std::uint64_t v[4] = {k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                        k1 ^ 0x7465646279746573ULL};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 8 * 8;
  // The bound is inclusive, so a closing word is always mixed in. For 19 bytes, whole is 16 and
  // the words start at 0, 8 and 16, the last with 3 bytes; for 8 bytes the closing word carries
  // the length alone.
  for (std::size_t at = 0; at <= whole; at += 8) {
    // The last word holds the bytes left over and the length's low byte on top.
    const std::uint64_t word = at < whole ? LittleEndian(data + at, 8)
                                          : LittleEndian(data + at, bytes.size() - whole) |
                                                (static_cast<std::uint64_t>(bytes.size() & 0xFF) << 56);
    v[3] ^= word;
    Round(v);
    Round(v);
    v[0] ^= word;
  }
  v[2] ^= 0xFF;
  for (int i = 0; i < 4; ++i) Round(v);
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

std::string StateFile::Value(const std::string& name) const {
  for (const StateLine& line : lines) {
    if (line.name == name) return line.value;
  }
  return "";
}

// The leading "0" turns a missing or empty value into 0 where stoll would throw; "42" is read as
// "042", still decimal 42.
std::int64_t StateFile::Number(const std::string& name) const { return std::stoll("0" + Value(name)); }

// Changes existing lines only: a name that is not there is not added.
void StateFile::Set(const std::string& name, const std::string& value) {
  for (StateLine& line : lines) {
    if (line.name == name) line.value = value;
  }
}

bool ReadStateFile(const std::string& path, StateFile& file) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string all = bytes.str();
  const std::size_t check = all.rfind("check ");
  // The whole tail is compared, newline included, so bytes after the check line make the file
  // fail. An unreadable file gives no text and fails too.
  if (check == std::string::npos || all.substr(0, kVersionLine.size() + 1) != kVersionLine + "\n" ||
      all.substr(check) != "check " + Hex(SipHash24(kCheckKey, all.substr(0, check))) + "\n") {
    return false;
  }
  // Reached only once the check has passed, so a rejected file leaves the caller's lines as they
  // were.
  file.lines.clear();
  std::istringstream body(all.substr(kVersionLine.size() + 1, check - kVersionLine.size() - 1));
  for (std::string line; std::getline(body, line);) {
    // Splits at the first blank, so a value may hold blanks itself.
    const std::size_t blank = line.find(' ');
    file.lines.push_back({line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)});
  }
  return true;
}

void WriteStateFile(const std::string& path, const StateFile& file) {
  const std::string body = Body(file);
  std::ofstream(path, std::ios::binary) << body << "check " << Hex(SipHash24(kCheckKey, body)) << "\n";
}

bool MoveStateBack(const std::string& path, std::int64_t seconds) {
  StateFile file;
  if (!ReadStateFile(path, file)) return false;
  const std::int64_t updated = file.Number("updated");
  // Stops at 0: 1000 moved by 300 gives 700, but 200 gives 0.
  if (updated != 0) file.Set("updated", std::to_string(updated > seconds ? updated - seconds : 0));
  file.Set("requested", std::to_string(file.Number("requested") - seconds));
  WriteStateFile(path, file);
  return true;
}
