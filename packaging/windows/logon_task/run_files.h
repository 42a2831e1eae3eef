// What the task's runs leave in the settings folder, %LOCALAPPDATA%\QUORVAL:
// the reports, the history, the notification's memory and the state. The
// installer knows none of these files, so its helper looks after them.
//
// An upgrade removes the old product first, and every version's removal
// deletes these files: it cannot tell an upgrade from an uninstall (the
// property that would tell is not set everywhere). So the new installer
// moves them aside into the folder "upgrade" before the old product goes
// (KeepRunFiles, in the installer's own custom action, quorval-keep.dll) and puts
// them back once its files are in place (RestoreRunFiles, before the task is
// registered). What an upgrade that failed half-way left aside is put back
// by the next installation. quorval.ini is never touched.
#pragma once

// True when every file that is there went aside; on a failure those that
// went are put back, and false is returned.
bool KeepRunFiles();

// Puts back whatever is aside, over what is there, then removes the folder.
void RestoreRunFiles();

// Deletes them, for the removal of the product; the folder aside stays, as
// it may hold an upgrade's files while the old product is removed.
void DeleteRunFiles();
