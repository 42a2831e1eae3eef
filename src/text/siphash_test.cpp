/*
 * Pins the digest to fixed vectors, then checks that splitting the input changes nothing and that
 * each key bit matters. The tests share the key from CountingKey, and the second relies on the
 * same table as the first, so a wrong entry for 63 bytes would show in both.
 */
#include "text/siphash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The published vectors of SipHash-2-4: the key 00 01 .. 0f, and as input the
// first N bytes of 00 01 02 .., for N from 0 to 63.
constexpr std::uint64_t kVectors[64] = {
    0x726fdb47dd0e0e31, 0x74f839c593dc67fd, 0x0d6c8009d9a94f5a, 0x85676696d7fb7e2d,
    0xcf2794e0277187b7, 0x18765564cd99a68d, 0xcbc9466e58fee3ce, 0xab0200f58b01d137,
    0x93f5f5799a932462, 0x9e0082df0ba9e4b0, 0x7a5dbbc594ddb9f3, 0xf4b32f46226bada7,
    0x751e8fbc860ee5fb, 0x14ea5627c0843d90, 0xf723ca908e7af2ee, 0xa129ca6149be45e5,
    0x3f2acc7f57c29bdb, 0x699ae9f52cbe4794, 0x4bc1b3f0968dd39c, 0xbb6dc91da77961bd,
    0xbed65cf21aa2ee98, 0xd0f2cbb02e3b67c7, 0x93536795e3a33e88, 0xa80c038ccd5ccec8,
    0xb8ad50c6f649af94, 0xbce192de8a85b8ea, 0x17d835b85bbb15f3, 0x2f2e6163076bcfad,
    0xde4daaaca71dc9a5, 0xa6a2506687956571, 0xad87a3535c49ef28, 0x32d892fad841c342,
    0x7127512f72f27cce, 0xa7f32346f95978e3, 0x12e0b01abb051238, 0x15e034d40fa197ae,
    0x314dffbe0815a3b4, 0x027990f029623981, 0xcadcd4e59ef40c4d, 0x9abfd8766a33735c,
    0x0e3ea96b5304a7d0, 0xad0c42d6fc585992, 0x187306c89bc215a9, 0xd4a60abcf3792b95,
    0xf935451de4f21df2, 0xa9538f0419755787, 0xdb9acddff56ca510, 0xd06c98cd5c0975eb,
    0xe612a3cb9ecba951, 0xc766e62cfcadaf96, 0xee64435a9752fe72, 0xa192d576b245165a,
    0x0a8787bf8ecb74b2, 0x81b3e73d20b49b6f, 0x7fa8220ba3b2ecea, 0x245731c13ca42499,
    0xb78dbfaf3a8d83bd, 0xea1ad565322a1a0b, 0x60e61c23a3795013, 0x6606d7e446282b93,
    0x6ca4ecb15c5f91e1, 0x9f626da15c9625f3, 0xe51b38608ef25f57, 0x958a324ceb064572,
};

SipKey CountingKey() {
  SipKey key{};
  for (int i = 0; i < kSipKeyBytes; ++i) key.bytes[i] = static_cast<unsigned char>(i);
  return key;
}

TEST(SipHash, MatchesThePublishedVectors) {
  std::string input;
  for (int n = 0; n < 64; ++n) {
    // The check comes before the append, so the input holds n bytes here: none at n = 0, and 00 01
    // 02 at n = 3.
    EXPECT_EQ(SipHash24(CountingKey(), input), kVectors[n]) << n << " bytes";
    input += static_cast<char>(n);
  }
}

TEST(SipHash, PiecesGiveTheDigestOfTheirBytesInARow) {
  std::string input;
  for (int n = 0; n < 63; ++n) input += static_cast<char>(n);
  // Cuts run 0, 5, .. 60. At 5 the second piece starts with five bytes pending in the hasher; at
  // 40 it starts on a word boundary; at 0 the first piece is empty.
  for (std::size_t cut = 0; cut <= input.size(); cut += 5) {
    SipHasher hasher(CountingKey());
    hasher.Add(std::string_view(input).substr(0, cut));
    hasher.Add(std::string_view(input).substr(cut));
    EXPECT_EQ(hasher.Finish(), kVectors[63]) << "cut at " << cut;
  }
}

TEST(SipHash, EveryBitOfTheKeyCounts) {
  const std::uint64_t digest = SipHash24(CountingKey(), "password: demo");
  for (int bit = 0; bit < 8 * kSipKeyBytes; ++bit) {
    // A fresh key for each of the 128 rounds, so that exactly one bit differs: bit 13 turns byte 1
    // from 0x01 into 0x21.
    SipKey key = CountingKey();
    key.bytes[bit / 8] = static_cast<unsigned char>(key.bytes[bit / 8] ^ (1U << (bit % 8)));
    EXPECT_NE(SipHash24(key, "password: demo"), digest) << "bit " << bit;
  }
}

}  // namespace
