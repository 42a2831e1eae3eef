// The settings file's reading and splitting, on any bytes, read in chunks of
// any size: every value it stores is a run of the file's own bytes.
#include <cstdint>
#include <string_view>

#include "settings/settings.h"
#include "fuzz_check.h"

namespace {

struct Chunks {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t chunk;
  std::size_t at = 0;

  static int Read(void* context, unsigned char* buffer, int room, int& /*error*/) {
    auto& source = *static_cast<Chunks*>(context);
    std::size_t count = source.size - source.at;
    if (count > source.chunk) count = source.chunk;
    if (count > static_cast<std::size_t>(room)) count = static_cast<std::size_t>(room);
    for (std::size_t i = 0; i < count; ++i) buffer[i] = source.data[source.at + i];
    source.at += count;
    return static_cast<int>(count);
  }
};

bool IsRunOf(const ShortText& value, std::string_view file) {
  return value.Length() == 0 || file.find(value.View()) != std::string_view::npos;
}

// The lines named as setting nothing, in this input.
std::string_view current_file;
int named_lines = 0;
std::int32_t last_named = 0;

// A named key is what stands before a line's first colon: never a colon,
// never a byte after it; the lines come in order.
void CheckNamedLine(std::int32_t number, const ShortText& key, bool has_colon) {
  FUZZ_CHECK(number > last_named);
  last_named = number;
  FUZZ_CHECK(++named_lines <= 8);
  FUZZ_CHECK(has_colon || key.Length() == 0);
  FUZZ_CHECK(key.View().find(':') == std::string_view::npos);
  FUZZ_CHECK(IsRunOf(key, current_file));
}
void NoMoreLines() { FUZZ_CHECK(named_lines == 8); }
void NoUtf16() { FUZZ_CHECK(named_lines == 0); }

// The account's blanks and quotes are named once per key, after the lines,
// by the line that set it: a line of the file, never its value.
int edges = 0;
void CheckAccountEdge(std::int32_t number, std::string_view key, std::string_view what) {
  FUZZ_CHECK(++edges <= 2);
  FUZZ_CHECK(key == "username" || key == "password");
  FUZZ_CHECK(number >= 1);
  FUZZ_CHECK(what == "begins with a blank" || what == "begins with a tab" || what == "ends with a blank" ||
             what == "ends with a tab" || what == "stands in quotes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Settings settings;
  Chunks source{data + 1, size - 1, static_cast<std::size_t>(data[0] % 64 + 1)};
  current_file = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  named_lines = 0;
  last_named = 0;
  edges = 0;
  const SettingsNotes notes{CheckNamedLine, NoMoreLines, NoUtf16, nullptr, nullptr, CheckAccountEdge};
  ApplySettings(SettingsSource{Chunks::Read, &source}, notes, settings);
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  // Every key's value is a run of the file's bytes, or the value it starts with.
  const Settings untouched;
  for (const SettingsKey& known : kSettingsKeys) {
    const ShortText& value = settings.*known.field;
    FUZZ_CHECK(value.View() == (untouched.*known.field).View() || IsRunOf(value, file));
  }
  FUZZ_CHECK(source.at <= source.size);
  // The services' settings read as a host that ends before the path, and a
  // path that begins with its slash.
  InterpretSettings(settings);
  for (const HostPath& service : {settings.EchoService, settings.HealthCheck}) {
    FUZZ_CHECK(service.path.Length() >= 1 && service.path.At(1) == '/');
    FUZZ_CHECK(service.host.View().find_first_of("/?#") == std::string_view::npos);
  }
  return 0;
}
