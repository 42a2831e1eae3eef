// The network condition a user set on the task ("Start only if the following
// network connection is available", the task's NetworkSettings): a laptop's
// updates only at home, by its network's name. The installer registers the
// task anew at every installation, from its template, so the condition is
// carried over: taken from the task that is there before the old product
// goes (an upgrade removes the old task first), and put into the new task's
// settings when it is registered.
#pragma once

#include <cstddef>

// The NetworkSettings element of this user's task, or of the first
// release's task "QUORVAL", kept aside for the registration; nothing when
// neither has one. The Task Scheduler's own XML of the task is read, or,
// where it keeps no such element in it (wine's), the task's stored file.
void KeepNetworkCondition();

// The element kept aside, taken and forgotten: its length in `element`
// (room for `most` wide characters), 0 when none was kept.
std::size_t TakeNetworkCondition(wchar_t* element, std::size_t most);
