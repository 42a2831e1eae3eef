// A part of a byte view that never throws: the library's substr would, and
// the program takes nothing of the C++ runtime.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes from `from` to `to` of the view, both clamped to it.
constexpr std::string_view Between(std::string_view view, std::size_t from, std::size_t to) {
  if (to > view.size()) to = view.size();
  if (from > to) from = to;
  return {view.data() + from, to - from};
}

// The bytes from `from` to the view's end (none when it lies past the end).
constexpr std::string_view From(std::string_view view, std::size_t from) {
  return Between(view, from, view.size());
}
