// Opening the maker's web site: an elevated program hands the address only
// to the signed-in user's shell, and shows it when that shell is not there;
// a program that is not elevated opens it itself.
#include "platform/web_page_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WebPageOutcome;

// Both openers, answering as told and noting each call.
struct RecordedOpeners {
  bool user_shell_answer = false;
  bool own_shell_answer = false;
  std::vector<std::string> calls;

  platform::WebPageOpeners Openers() {
    return {
        [this](const std::string& address) {
          calls.push_back("user shell " + address);
          return user_shell_answer;
        },
        [this](const std::string& address) {
          calls.push_back("own shell " + address);
          return own_shell_answer;
        },
    };
  }
};

TEST(WebPageRoute, TheElevatedOpenOnlyAsTheUserTheOthersThemselves) {
  const std::string address = platform::kMakerWebAddress;
  const struct {
    const char* name;
    bool elevated;
    bool user_shell_answer;
    bool own_shell_answer;
    WebPageOutcome outcome;
    std::vector<std::string> calls;
  } cases[] = {
      {"elevated, the user's shell takes it", true, true, true, WebPageOutcome::kOpenedAsUser,
       {"user shell " + address}},
      // Never a browser with the administrator's rights instead.
      {"elevated, no user's shell", true, false, true, WebPageOutcome::kShowAddress,
       {"user shell " + address}},
      {"elevated, no shell at all", true, false, false, WebPageOutcome::kShowAddress,
       {"user shell " + address}},
      {"not elevated", false, true, true, WebPageOutcome::kOpened, {"own shell " + address}},
      {"not elevated, no shell", false, true, false, WebPageOutcome::kNoShell,
       {"own shell " + address}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedOpeners openers{c.user_shell_answer, c.own_shell_answer, {}};
    EXPECT_EQ(platform::OpenWebPageThrough(openers.Openers(), c.elevated, address), c.outcome);
    EXPECT_EQ(openers.calls, c.calls);
  }
}

// With a scheme the shell hands the address to the browser at once; a bare
// host name would first be looked for as a file.
TEST(WebPageRoute, TheMakersAddressIsAFullHttpsAddress) {
  const std::string address = platform::kMakerWebAddress;
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  EXPECT_GT(address.size(), std::string("https://").size());
}

}  // namespace
