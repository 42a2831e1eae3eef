/*
 * Computes SipHash-2-4 over a stream: the constructor mixes the key into four state words, AddByte
 * packs input into 64-bit words, and Compress runs two rounds for each full one. Finish adds the
 * last word and four closing rounds.
 */
#include "text/siphash.h"

namespace {

// The bit count must lie from 1 to 63: at 0 the right shift would be by 64, which is undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

void Round(std::uint64_t (&v)[4]) {
  v[0] += v[1];
  v[1] = RotateLeft(v[1], 13) ^ v[0];
  v[0] = RotateLeft(v[0], 32);
  v[2] += v[3];
  v[3] = RotateLeft(v[3], 16) ^ v[2];
  v[0] += v[3];
  v[3] = RotateLeft(v[3], 21) ^ v[0];
  v[2] += v[1];
  v[1] = RotateLeft(v[1], 17) ^ v[2];
  v[2] = RotateLeft(v[2], 32);
}

// The key's bytes are little-endian words, whatever the machine's byte order.
std::uint64_t LittleEndianWord(const unsigned char* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
  return word;
}

}  // namespace

SipHasher::SipHasher(const SipKey& key) {
  const std::uint64_t k0 = LittleEndianWord(key.bytes);
  const std::uint64_t k1 = LittleEndianWord(key.bytes + 8);
  v_[0] = k0 ^ 0x736f6d6570736575ULL;
  v_[1] = k1 ^ 0x646f72616e646f6dULL;
  v_[2] = k0 ^ 0x6c7967656e657261ULL;
  v_[3] = k1 ^ 0x7465646279746573ULL;
}

void SipHasher::Compress(std::uint64_t word) {
  v_[3] ^= word;
  Round(v_);
  Round(v_);
  v_[0] ^= word;
}

void SipHasher::AddByte(unsigned char byte) {
  // At count_ 9 the byte lands in bits 8 to 15; the OR needs pending_ to start each word at zero.
  pending_ |= static_cast<std::uint64_t>(byte) << (8 * (count_ % 8));
  ++count_;
  if (count_ % 8 == 0) {
    Compress(pending_);
    pending_ = 0;
  }
}

void SipHasher::Add(std::string_view bytes) {
  for (const char c : bytes) AddByte(static_cast<unsigned char>(c));
}

std::uint64_t SipHasher::Finish() const {
  // Works on a copy, so more bytes can follow. At most 7 bytes are pending, which leaves the top
  // byte for the count modulo 256: 300 bytes give 44.
  SipHasher last = *this;
  last.Compress(last.pending_ | (count_ << 56));
  last.v_[2] ^= 0xff;
  for (int i = 0; i < 4; ++i) Round(last.v_);
  return last.v_[0] ^ last.v_[1] ^ last.v_[2] ^ last.v_[3];
}

std::uint64_t SipHash24(const SipKey& key, std::string_view bytes) {
  SipHasher hasher(key);
  hasher.Add(bytes);
  return hasher.Finish();
}
