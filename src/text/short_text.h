// The bounded texts every part of the program works with: at most 255 bytes,
// 1-based positions, byte-wise and case-sensitive, never on the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

struct ShortText {
  static constexpr int kCapacity = 255;

  std::uint8_t length = 0;
  unsigned char bytes[kCapacity]{};

  constexpr ShortText() = default;
  // A literal or any other byte run counts as a text; it is cut at 255 bytes.
  ShortText(std::string_view source);  // NOLINT(google-explicit-constructor)
  ShortText(const char* zero_terminated)  // NOLINT(google-explicit-constructor)
      : ShortText(std::string_view(zero_terminated)) {}
  // Any other byte run with a view of itself, such as a std::string.
  template <typename Bytes>
    requires(std::is_convertible_v<const Bytes&, std::string_view> &&
             !std::is_convertible_v<const Bytes&, const char*>)
  ShortText(const Bytes& source)  // NOLINT(google-explicit-constructor)
      : ShortText(std::string_view(source)) {}

  int Length() const { return length; }
  std::string_view View() const { return {reinterpret_cast<const char*>(bytes), length}; }
  // The byte at a 1-based position from 1 to Length().
  unsigned char At(int position) const { return bytes[position - 1]; }
};

static_assert(sizeof(ShortText) == 256, "a text is its length byte and 255 bytes of storage");

inline std::string_view TextView(const ShortText& text) { return text.View(); }
inline std::string_view TextView(std::string_view text) { return text; }
inline std::string_view TextView(const char* text) { return text; }

// Appends to a text, keeping its first 255 bytes.
void AppendText(ShortText& text, std::string_view tail);

// Appends the pieces to the `length` bytes already in `buffer`, as far as its
// `capacity` goes, and returns the new length: a line of the report, a fault
// report.
std::size_t AppendPieces(char* buffer, std::size_t capacity, std::size_t length,
                         std::initializer_list<std::string_view> pieces);

// The first 255 bytes of all arguments, left to right.
template <typename First, typename... Rest>
ShortText JoinText(const First& first, const Rest&... rest) {
  static_assert(sizeof...(rest) >= 1, "a join takes two or more texts");
  ShortText result(TextView(first));
  (AppendText(result, TextView(rest)), ...);
  return result;
}

ShortText SubText(const ShortText& text, std::int32_t position, std::int32_t count);
std::int32_t FindText(const ShortText& needle, const ShortText& text);
void CutText(ShortText& text, std::int32_t position, std::int32_t count);
bool TextEquals(const ShortText& a, const ShortText& b);
ShortText ByteToText(std::uint8_t byte);

ShortText ToShortText(std::string_view unbounded);

// A text as a platform call that takes a zero-terminated name wants it.
struct ZeroTerminated {
  char bytes[ShortText::kCapacity + 1];
  const char* c_str() const { return bytes; }
};
ZeroTerminated TextToZeroTerminated(const ShortText& text);

// The caller guarantees that the buffer holds a zero byte.
std::int32_t ZeroTerminatedLength(const unsigned char* buffer);
