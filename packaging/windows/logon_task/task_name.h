// This user's task: "QUORVAL" and the user's security identifier, in the
// Task Scheduler's root folder, so that each user of a machine who installs
// it has a task of their own.
#pragma once

#include <cstddef>

// False when the user's identifier cannot be had, or it does not fit.
bool UsersTaskName(wchar_t* name, std::size_t room);
