#include "text/short_text.h"

#include <algorithm>
#include <cstring>

ShortText::ShortText(std::string_view source) {
  length = static_cast<std::uint8_t>(std::min<std::size_t>(source.size(), kCapacity));
  std::copy_n(source.data(), length, bytes);  // an empty view may have no data at all
}

void AppendText(ShortText& text, std::string_view tail) {
  const std::size_t room = ShortText::kCapacity - text.length;
  const std::size_t taken = std::min(room, tail.size());
  std::copy_n(tail.data(), taken, text.bytes + text.length);
  text.length = static_cast<std::uint8_t>(text.length + taken);
}

std::size_t AppendPieces(char* buffer, std::size_t capacity, std::size_t length,
                         std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    const std::size_t taken = std::min(piece.size(), capacity - length);
    std::copy_n(piece.data(), taken, buffer + length);  // an empty piece may have no data
    length += taken;
  }
  return length;
}

ShortText SubText(const ShortText& text, std::int32_t position, std::int32_t count) {
  if (position <= 0) position = 1;
  if (position > text.length) return {};
  const std::int32_t available = text.length - position + 1;
  const std::int32_t taken = std::clamp(count, 0, available);
  return ShortText(std::string_view(text.View().data() + position - 1, static_cast<std::size_t>(taken)));
}

std::int32_t FindText(const ShortText& needle, const ShortText& text) {
  if (needle.length == 0 || needle.length > text.length) return 0;
  const std::size_t found = text.View().find(needle.View());
  return found == std::string_view::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

void CutText(ShortText& text, std::int32_t position, std::int32_t count) {
  if (position <= 0 || count <= 0) return;
  // Widened so that a position near the top of the range cannot overflow.
  const std::int64_t after = static_cast<std::int64_t>(position) + count;
  const ShortText head = SubText(text, 1, position - 1);
  const ShortText tail =
      after > ShortText::kCapacity ? ShortText() : SubText(text, static_cast<std::int32_t>(after),
                                                           ShortText::kCapacity);
  text = JoinText(head, tail);
}

bool TextEquals(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }

ShortText ByteToText(std::uint8_t byte) {
  ShortText text;
  text.length = 1;
  text.bytes[0] = byte;
  return text;
}

ShortText ToShortText(std::string_view unbounded) { return ShortText(unbounded); }

ZeroTerminated TextToZeroTerminated(const ShortText& text) {
  ZeroTerminated result;
  std::memcpy(result.bytes, text.bytes, text.length);
  result.bytes[text.length] = '\0';
  return result;
}

std::int32_t ZeroTerminatedLength(const unsigned char* buffer) {
  return static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(buffer)));
}
