#include "run/program_version.h"

namespace {

// QUORVAL_VERSION comes from the build, on this file alone (CMakeLists.txt).
constexpr std::string_view kVersion = QUORVAL_VERSION;
constexpr std::string_view kBanner = "QUORVAL v" QUORVAL_VERSION " - Copyright (c) 2026 the QUORVAL authors";

}  // namespace

std::string_view ProgramVersion() { return kVersion; }
std::string_view ProgramBanner() { return kBanner; }
