/*
 * Pins the edges of the bounded texts: the cut at 255 bytes, zero bytes kept as content, positions
 * and counts outside the text, and the zero-terminated forms. Each test builds its own texts, so
 * the tests can run in any order. Contents are compared through View(), which carries the length,
 * so a zero byte inside a text does not end the comparison.
 */
#include "text/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count must not be negative: the cast would turn it into a huge size and the string's
// constructor would throw.
std::string Repeat(char byte, int count) { return std::string(static_cast<std::size_t>(count), byte); }

TEST(ShortText, StoringCutsAt255AndKeepsZeroBytes) {
  EXPECT_EQ(ShortText(Repeat('x', 300)).View(), Repeat('x', 255));
  // The length 3 is given because a string built from the pointer alone would end at the zero byte
  // and hold only "a".
  const std::string with_zero("a\0b", 3);
  EXPECT_EQ(ShortText(with_zero).Length(), 3);
  EXPECT_EQ(ToShortText(Repeat('y', 300)).Length(), 255);
  EXPECT_EQ(ToShortText("").Length(), 0);
}

TEST(ShortText, JoinKeepsTheFirst255BytesOfTheWhole) {
  const ShortText a(Repeat('a', 200));
  const ShortText b(Repeat('b', 100));
  // 200 + 100 bytes are 45 too many, so 255 - 200 = 55 of the second text remain.
  EXPECT_EQ(JoinText(a, b).View(), Repeat('a', 200) + Repeat('b', 55));
  EXPECT_EQ(JoinText(ShortText(Repeat('c', 255)), "tail").View(), Repeat('c', 255));
  EXPECT_EQ(JoinText(ShortText(Repeat('d', 250)), "12345").Length(), 255);
  EXPECT_EQ(JoinText("a", ByteToText(0), "b", ByteToText(254)).View(), std::string("a\0b\xfe", 4));
}

struct SubCase {
  const char* text;
  int position;
  int count;
  const char* expected;
};

TEST(ShortText, SubTextClampsPositionAndCount) {
  const SubCase cases[] = {
      {"abc", 0, 2, "ab"},          // position 0 counts as 1
      {"abc", -5, 1, "a"},          // so does a negative one
      {"abc", 3, 5, "c"},           // count clamped to what is left
      {"abc", 4, 1, ""},            // past the end
      {"abc", 2, -1, ""},           // negative count
      {"abc", 1, 0, ""},            // zero count
      {"abc", 2147483647, 1, ""},   // far past the end
      {"abc", 1, 2147483647, "abc"},
  };
  for (const SubCase& c : cases) {
    EXPECT_EQ(SubText(c.text, c.position, c.count).View(), c.expected)
        << c.text << " from " << c.position << " for " << c.count;
  }
}

TEST(ShortText, FindTextGivesTheFirstOccurrence) {
  EXPECT_EQ(FindText("", "abc"), 0);
  EXPECT_EQ(FindText("<", "a<b<"), 2);
  EXPECT_EQ(FindText("abc", "abc"), 1);
  EXPECT_EQ(FindText("abcd", "abc"), 0);
  EXPECT_EQ(FindText("TITLE", "title"), 0);
  EXPECT_EQ(FindText("c<", "abc"), 0);  // never reaches past the end
  EXPECT_EQ(FindText(ByteToText(0), JoinText("x", ByteToText(0))), 2);
}

struct CutCase {
  int position;
  int count;
  const char* expected;
};

TEST(ShortText, CutTextRemovesAndClosesUp) {
  // The last row's position plus count is 4294967294, beyond a signed 32-bit integer, so an end
  // computed by plain addition would overflow.
  const CutCase cases[] = {
      {2, 3, "aef"},      {0, 3, "abcdef"},  // position 0: unchanged
      {-1, 3, "abcdef"},  {-2147483647 - 1, 2, "abcdef"},  // below it: unchanged
      {2, 0, "abcdef"},                      // count 0: unchanged
      {2, -4, "abcdef"},  {7, 1, "abcdef"},  // past the end: unchanged
      {4, 100, "abc"},    {1, 6, ""},
      {6, 257, "abcde"},  {2147483647, 2147483647, "abcdef"},  // no overflow at the top
  };
  for (const CutCase& c : cases) {
    // CutText changes its argument in place, so each row starts from a fresh text.
    ShortText text("abcdef");
    CutText(text, c.position, c.count);
    EXPECT_EQ(text.View(), c.expected) << "at " << c.position << " for " << c.count;
  }
}

TEST(ShortText, EqualityIsByteWiseAndLengthSensitive) {
  EXPECT_FALSE(TextEquals("abc", "abc "));
  EXPECT_FALSE(TextEquals("username", "Username"));
  EXPECT_TRUE(TextEquals("", ""));
  EXPECT_TRUE(TextEquals(JoinText("a", ByteToText(0)), JoinText("a", ByteToText(0))));
}

TEST(ShortText, ZeroTerminatedForms) {
  EXPECT_EQ(std::string(TextToZeroTerminated("abc").c_str()), "abc");
  EXPECT_EQ(TextToZeroTerminated("").bytes[0], '\0');
  // A whole 255-byte text and its zero byte: the buffer holds 256 bytes.
  const ZeroTerminated full = TextToZeroTerminated(ShortText(Repeat('z', 255)));
  EXPECT_EQ(sizeof full.bytes, 256U);
  EXPECT_EQ(std::string(full.c_str()), Repeat('z', 255));
  EXPECT_EQ(full.bytes[255], '\0');
  // Both buffers hold bytes after their first zero, so a count that ran on to the last one would
  // give 2 and 5.
  const unsigned char empty[] = {0, 'a', 0};
  const unsigned char three[] = {'a', 'b', 'c', 0, 'd', 0};
  EXPECT_EQ(ZeroTerminatedLength(empty), 0);
  EXPECT_EQ(ZeroTerminatedLength(three), 3);
}

}  // namespace
