// The console report as the suite expects it, line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

inline const std::string kBullet = "\xFE ";
// The release's version, which the build takes from debian/changelog.
inline const std::string kVersion = QUORVAL_VERSION;
inline const std::string kBanner = "QUORVAL v" + kVersion + " - Copyright (c) 2026 the QUORVAL authors";
inline const std::string kDone = kBullet + "Done.";

// Splits the output at its line ends (CR LF, or LF alone in the journal's
// form); false when any byte follows the last one.
inline bool SplitLines(const std::string& out, std::vector<std::string>& lines,
                       const std::string& line_end = "\r\n") {
  lines.clear();
  std::size_t at = 0;
  for (std::size_t end; (end = out.find(line_end, at)) != std::string::npos; at = end + line_end.size()) {
    lines.push_back(out.substr(at, end - at));
  }
  return at == out.size();
}

// The lines before the connection: banner, empty line, where, who and whom.
inline std::vector<std::string> Opening(const std::string& running_at, const std::string& user,
                                        const std::string& host) {
  return {kBanner, "", kBullet + "Running at: " + running_at, kBullet + "Username  : " + user,
          kBullet + "Contacting: " + host};
}

// The line on standard error of a run that sends an address nobody on the
// internet can reach, as the suite's private namespace gives when it has no
// interface but its loopback.
inline const std::string kPrivateAddressNote =
    " is a private or reserved address, which nobody on the internet can reach; behind a router, "
    "set \"checkip:\" in quorval.ini to send the public one\n";

// Standard error without that line, which names the program and the address.
inline std::string WithoutAddressNote(const std::string& err) {
  const std::size_t at = err.find(kPrivateAddressNote);
  if (at == std::string::npos) return err;
  const std::size_t line_end = err.rfind('\n', at);
  const std::size_t start = line_end == std::string::npos ? 0 : line_end + 1;
  return err.substr(0, start) + err.substr(at + kPrivateAddressNote.size());
}

// The run's report line by line; every line must end with CR LF.
inline std::vector<std::string> ReportLines(const RunResult& result) {
  std::vector<std::string> lines;
  EXPECT_TRUE(SplitLines(result.out, lines)) << "output does not end with CR LF";
  return lines;
}
