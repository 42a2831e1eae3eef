// The program's whole control flow: one straight pass from the banner to "Done.".
#pragma once

// The exit status of the complete run (run_rules.h).
int UpdateRun();
