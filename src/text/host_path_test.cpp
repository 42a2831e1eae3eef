#include "text/host_path.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPath, TheHostAndThePathWithItsSlash) {
  struct Case {
    const char* setting;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {"checkip.example.net", "checkip.example.net", "/"},
      {"192.0.2.7/ip", "192.0.2.7", "/ip"},
      {"echo.example/a/b?x=1", "echo.example", "/a/b?x=1"},
      {"echo.example/", "echo.example", "/"},
      {"/ip", "", "/ip"},  // no host: it resolves to nothing
  };
  for (const Case& c : cases) {
    const HostPath source = ParseHostPath(c.setting);
    EXPECT_EQ(source.host.View(), c.host) << c.setting;
    EXPECT_EQ(source.path.View(), c.path) << c.setting;
    EXPECT_FALSE(source.not_plain_http) << c.setting;
  }
}

// The forms people paste from a browser's address bar or a service's page.
TEST(HostPath, PastedFormsAreReadAsTheirHostAndPath) {
  struct Case {
    const char* setting;
    const char* host;
    const char* path;
    bool not_plain_http;
  };
  const Case cases[] = {
      {"http://checkip.example", "checkip.example", "/", false},
      {"HTTP://checkip.example/ip", "checkip.example", "/ip", false},
      {"checkip.example:80", "checkip.example", "/", false},
      {"checkip.example:80/ip", "checkip.example", "/ip", false},
      {"checkip.example?format=json", "checkip.example", "/?format=json", false},
      {"checkip.example/ip#top", "checkip.example", "/ip", false},
      {"  checkip.example/ip \t", "checkip.example", "/ip", false},
      {"https://checkip.example/ip", "checkip.example", "/ip", true},
      {"checkip.example:8080/ip", "checkip.example:8080", "/ip", true},
      {"checkip.example:443", "checkip.example:443", "/", true},
      {"checkip.example:", "checkip.example:", "/", true},
  };
  for (const Case& c : cases) {
    const HostPath source = ParseHostPath(c.setting);
    EXPECT_EQ(source.host.View(), c.host) << c.setting;
    EXPECT_EQ(source.path.View(), c.path) << c.setting;
    EXPECT_EQ(source.not_plain_http, c.not_plain_http) << c.setting;
  }
}

}  // namespace
