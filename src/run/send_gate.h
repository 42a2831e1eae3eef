// Whether the run sends: what bars it before it asks the service, and
// whether a scheduled run has an update due. Where it does not send, its one
// "Nothing sent" line says why.
#pragma once

#include <cstdint>

#include "exchange/bounded_exchange.h"
#include "net/socket_layer.h"
#include "run/run_address.h"
#include "run/run_rules.h"
#include "run/update_report.h"
#include "schedule/scheduled_run.h"
#include "schedule/state_folder.h"
#include "settings/settings.h"
#include "text/short_text.h"

// Another run that holds the state folder ends within its exchanges' bounds
// (the echo's and the update's, each its connection's and its answer's),
// after which this one learns the address and decides on what that one
// kept. Two runs at once thus send once.
constexpr std::int32_t kExchangeBoundMs = ConnectBoundMs + CaptureBounds{}.since_send_ms;
constexpr std::int32_t kFolderWaitMs = 2 * kExchangeBoundMs + 4000;
static_assert(kFolderWaitMs == 76500, "the documented wait");

// What the run found before it would send, for the line that says why it
// does not: the settings file, the state folder's lock and the address.
struct FoundBeforeSending {
  SettingsFound file;
  const FolderLock& lock;
  const RunAddress& address;
  const ShortText& address_text;
};

// True when nothing bars the run; otherwise its line, and false.
bool MaySendOrSaysWhy(SendBar bar, const ScheduledRun* scheduled, const FoundBeforeSending& found);

// A scheduled run sends only when something changed, a refresh is due or a
// back-off has passed; otherwise it says why, keeps a time it has learned,
// and returns true. A run held back after a failure is a failure still, and
// is told as one.
bool NothingToSendAndSaysSo(ScheduledRun* scheduled, const Settings& settings, const RunTarget& target);
