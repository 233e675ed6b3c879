// Web links: only plain http(s) addresses from the settings, started without a shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/TempAssets.hpp"
#include "platform/app/WebLinks.hpp"

// Tests the address filter and the link opener separately. isSafeWebAddress is run over a table of
// accepted and refused strings, then openLink looks up names in a temporary settings.json and
// hands the address to the program named by SL_URL_OPENER, here a script that logs its arguments.
TEST(WebLinks, OnlyPlainHttpAddressesAreSafe) {
  struct Case { const char* url; bool safe; };
  // The scheme is matched in lower case only, the host must be present and must not begin with a
  // dash, and user info, spaces and line breaks are refused.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=x", true},
      {"http://example.com", true},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://-flag.example.com", false},
      {"https://a.com/x y", false},
      {"https://a.com/$(rm -rf ~)", false},
      {"https://a.com/`id`", false},
      {"https://user:pw@evil.com", false},
      {"https://a.com/\n--help", false},
      {"HTTPS://a.com", false},
  };
  for (auto& c : cases) EXPECT_EQ(sl::isSafeWebAddress(c.url), c.safe) << c.url;
}

TEST(WebLinks, OpensANamedLinkWithTheOpenerAndRefusesTheRest) {
  sltest::TempAssets assets;
  assets.write("settings.json", R"({"links": {"store": "https://store.example.com/app?id=1&x=2", "bad": "file:///etc/passwd"}})");
  auto log = assets.root() / "opened.txt";
  auto opener = assets.root() / "opener.sh";
  // printf repeats its format for each argument, so an address split in two would log two lines.
  // The & in the store link would end the command early if a shell read it.
  assets.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + log.string() + "\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("SL_URL_OPENER", opener.c_str(), 1);
  EXPECT_TRUE(sl::openLink(assets.root(), "store"));
  EXPECT_FALSE(sl::openLink(assets.root(), "bad"));
  EXPECT_FALSE(sl::openLink(assets.root(), "missing"));
  unsetenv("SL_URL_OPENER");
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "https://store.example.com/app?id=1&x=2\n") << "one argument, untouched by a shell";
}
