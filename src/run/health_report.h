// The health check's ping after the run, and the note when it fails.
#pragma once

#include "exchange/exchange.h"
#include "run/run_rules.h"
#include "settings/settings.h"

// The health check hears of every run that has an account to speak of; its
// own failure changes nothing of the run but a note on standard error.
void TellHealthCheckAndNoteFailure(Exchange& exchange, RunEnd end, const Settings& settings);
