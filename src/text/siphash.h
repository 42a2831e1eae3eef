// SipHash-2-4: a keyed digest of a few bytes, 64 bits out of a 128-bit key.
// Without the key, a digest confirms no guess of the bytes behind it.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kSipKeyBytes = 16;

struct SipKey {
  unsigned char bytes[kSipKeyBytes];
};

// Feeds pieces one after another, as if they were one run of bytes.
class SipHasher {
 public:
  explicit SipHasher(const SipKey& key);
  void Add(std::string_view bytes);
  void AddByte(unsigned char byte);
  std::uint64_t Finish() const;

 private:
  void Compress(std::uint64_t word);

  std::uint64_t v_[4];
  std::uint64_t pending_ = 0;  // the bytes of the word not yet full, lowest first
  std::uint64_t count_ = 0;    // bytes taken in all
};

std::uint64_t SipHash24(const SipKey& key, std::string_view bytes);
