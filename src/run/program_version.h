// The release's version, as the build takes it from the top entry of
// debian/changelog, and the banner that shows it: the first line of every
// report and of --help, and all of --version.
#pragma once

#include <string_view>

std::string_view ProgramVersion();
std::string_view ProgramBanner();
