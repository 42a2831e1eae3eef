#include "text/host_path.h"

#include "text/byte_kinds.h"
#include "text/byte_view.h"

namespace {

// Whether the scheme stands at `at`, in any case.
bool HasScheme(std::string_view text, std::size_t at, std::string_view scheme) {
  if (text.size() - at < scheme.size()) return false;
  for (const char c : scheme) {
    const char given = text[at++];
    if ((given >= 'A' && given <= 'Z' ? given + 32 : given) != c) return false;
  }
  return true;
}

// A port after the host's last colon, taken off the host's end: true for
// none or for 80, false for any other (the host then stays as it is).
bool TakePort(std::string_view text, std::size_t from, std::size_t& end) {
  std::size_t colon = end;
  while (colon > from && IsDigit(text[colon - 1])) --colon;
  if (colon == from || text[colon - 1] != ':') return true;
  const bool http = Between(text, colon, end) == "80";
  if (http) end = colon - 1;
  return http;
}

}  // namespace

HostPath ParseHostPath(const ShortText& setting) {
  const std::string_view text = setting.View();
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  HostPath source;
  if (HasScheme(text, from, "https://")) {
    source.not_plain_http = true;
    from += 8;
  } else if (HasScheme(text, from, "http://")) {
    from += 7;
  }
  std::size_t end = from;
  while (end < to && text[end] != '/' && text[end] != '?' && text[end] != '#') ++end;
  std::size_t host_end = end;
  if (!TakePort(text, from, host_end)) source.not_plain_http = true;
  AppendText(source.host, Between(text, from, host_end));
  std::size_t path_end = end;
  while (path_end < to && text[path_end] != '#') ++path_end;
  if (end == path_end || text[end] != '/') AppendText(source.path, "/");
  AppendText(source.path, Between(text, end, path_end));
  return source;
}
