/*
 * Finds the newest list version with a set field, then gathers the values up to it.
 */
#include "settings/settings_digest.h"

DigestedValues ValuesForTheDigest(const Settings& settings) {
  std::uint8_t version = 1;
  for (const DigestedSetting& digested : kDigestedSettings) {
    if ((settings.*digested.field).Length() > 0 && digested.version > version) version = digested.version;
  }
  DigestedValues taken;
  for (const DigestedSetting& digested : kDigestedSettings) {
    // Empty values are taken too, keeping positions fixed: AddressEcho set without InterfaceName
    // gives five values, the fourth empty.
    if (digested.version <= version) taken.values[taken.count++] = (settings.*digested.field).View();
  }
  return taken;
}
