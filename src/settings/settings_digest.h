// What of the settings a scheduled run's state remembers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "settings/settings.h"

// The settings a scheduled run's state remembers, by a digest of their
// values, each with the version of the list that added it: version 1 the
// account, the password and the index; version 2 where the address comes
// from. A version's fields count only when one of them is set, so that the
// digest of a state kept before they existed holds while they stay unset. A
// new setting that changes what an update sends comes in a version of its
// own, at the end.
struct DigestedSetting {
  ShortText Settings::*field;
  std::uint8_t version;
};
inline constexpr DigestedSetting kDigestedSettings[] = {
    {&Settings::UserName, 1},      {&Settings::Password, 1},    {&Settings::AddressIndex, 1},
    {&Settings::InterfaceName, 2}, {&Settings::AddressEcho, 2},
};

// The values the digest takes, in the list's order: views of the settings,
// which must outlive them.
struct DigestedValues {
  std::string_view values[std::size(kDigestedSettings)];
  std::size_t count = 0;

  std::span<const std::string_view> View() const { return {values, count}; }
};
DigestedValues ValuesForTheDigest(const Settings& settings);
