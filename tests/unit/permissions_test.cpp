// The resolved permission table and the router's check in front of every command.
#include "bridge/acl.h"
#include "bridge/command_router.h"
#include "bridge/page_origin.h"
#include "util/glob_match.h"

#include <gtest/gtest.h>

using orlune::bridge::CommandRouter;
using orlune::bridge::ResolvedAcl;
using orlune::facilities::Invocation;
using orlune::facilities::Responder;

namespace {

// Resolves the configured permission sets and capabilities once and shares the result by
// reference. The static outlives the routers that the tests build from it.
const ResolvedAcl &acl() {
  static const ResolvedAcl resolved =
      ResolvedAcl::resolve(orlune::config::permission_sets(), orlune::config::capabilities())
          .value();
  return resolved;
}

// Keeps answered apart from ok, because a rejection and a missing reply would otherwise both read
// as ok == false.
struct Answer {
  bool answered = false;
  bool ok = false;
  std::string text;
};

// Sends a command with empty arguments and returns the reply it got. The callback writes to the
// local answer by reference, so a handler used here must reply before router.dispatch returns.
Answer dispatch(const CommandRouter &router, const std::string &command, const std::string &label,
                bool own_page = true) {
  Answer answer;
  router.dispatch(command, nlohmann::json::object(), label, own_page,
                  Responder([&](bool ok, const std::string &text) {
                    answer = {true, ok, text};
                  }));
  return answer;
}

} // namespace

TEST(Permissions, GrantedAndRefusedOperations) {
  // Each of these must be granted to both window labels, since the loop checks main and
  // splashscreen in turn.
  for (const char *granted : {"app_ready",
                              "greet",
                              "read_file_base64",
                              "haptic_feedback",
                              "oauth_begin_loopback",
                              "oauth_cancel_loopback",
                              "send_notification",
                              "withdraw_notification",
                              "save_text_file",
                              "store_dropped_file",
                              "store.get",
                              "http.fetch_send",
                              "window.unmaximize",
                              "window.is_maximized",
                              "window.start_dragging",
                              "window.internal_toggle_maximize",
                              "opener.open_url",
                              "deep_link.get_current",
                              "os.locale",
                              "event.emit_to",
                              "dialog.ask",
                              "menu.set_icon"}) {
    EXPECT_TRUE(acl().check(granted, "main", true)) << granted;
    EXPECT_TRUE(acl().check(granted, "splashscreen", true)) << granted;
  }
  // Grants go by single operation, not by facility: window.unmaximize is granted above while
  // window.unminimize is refused here, and opener.open_url is granted but opener.open_path is not.
  // An unknown name is refused in the same way.
  for (const char *refused :
       {"window.show", "window.hide", "window.set_focus", "window.unminimize", "window.set_title",
        "window.set_position", "opener.open_path", "os.hostname", "deep_link.register",
        "deep_link.unregister", "deep_link.is_registered", "fs.read_file", "no_such_command"}) {
    EXPECT_FALSE(acl().check(refused, "main", true)) << refused;
  }
}

// The first check is the baseline, and the others each change one argument of it. The label main-2
// shows that a window is matched by its whole name, not by a prefix.
TEST(Permissions, OnlyOwnPagesOfConfiguredWindows) {
  EXPECT_TRUE(acl().check("app_ready", "main", true));
  EXPECT_FALSE(acl().check("app_ready", "other", true));
  EXPECT_FALSE(acl().check("app_ready", "main-2", true));
  EXPECT_FALSE(acl().check("app_ready", "main", false));
}

TEST(Permissions, ScopesComeWithTheirFacility) {
  // A granted check yields more than yes or no: the result also carries the scope that the URL is
  // then judged by.
  auto http = acl().check("http.fetch", "main", true);
  ASSERT_TRUE(http);
  EXPECT_TRUE(http->allows("http://plain.example/path?q"));
  EXPECT_TRUE(http->allows("https://127.0.0.1:8443/u-api"));
  EXPECT_FALSE(http->allows("file:///etc/passwd"));
  auto opener = acl().check("opener.open_url", "main", true);
  ASSERT_TRUE(opener);
  EXPECT_TRUE(opener->allows("mailto:someone@example.com"));
  EXPECT_TRUE(opener->allows("https://example.com/a/b"));
  EXPECT_FALSE(opener->allows("file:///home/user/file.txt"));
  // This command has no scope. The empty scope comes with a granted result, so emptiness must not
  // be read as a refusal.
  EXPECT_TRUE(acl().check("app_ready", "main", true)->empty());
}

// Scopes judge the parsed URL: a scheme (or host) in capitals is the same URL.
TEST(Permissions, ScopesCompareNormalisedUrls) {
  auto http = acl().check("http.fetch", "main", true);
  auto opener = acl().check("opener.open_url", "main", true);
  ASSERT_TRUE(http && opener);
  const std::pair<const char *, bool> opened[] = {
      {"HTTPS://example.com/", true}, {"Https://Example.COM:443/Path?Q=A#F", true},
      {"HTTP://example.com", true},   {"MAILTO:someone@example.com", true},
      {"TEL:+4912345", true},         {"FILE:///etc/passwd", false},
      {"JavaScript:alert(1)", false}, {"https:no-authority", false},
      {"not a url", false},           {"", false},
  };
  for (const auto &[url, allowed] : opened) {
    EXPECT_EQ(opener->allows(url), allowed) << url;
  }
  EXPECT_TRUE(http->allows("HTTPS://127.0.0.1:8443/u-api"));
  EXPECT_FALSE(http->allows("FTP://example.com/"));

  // Scheme and host become lower case, the default port 443 goes and an empty path becomes "/".
  // What carries meaning stays as written: port 8080, the escapes %2F and %20, and the capitals in
  // a mailto address.
  const std::pair<const char *, const char *> normal[] = {
      {"HTTPS://Example.COM", "https://example.com/"},
      {"https://example.com:443/a%2Fb?x=%20", "https://example.com/a%2Fb?x=%20"},
      {"HTTP://[::1]:8080/p", "http://[::1]:8080/p"},
      {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
  };
  for (const auto &[url, expected] : normal) {
    EXPECT_EQ(orlune::facilities::normalised_url(url), std::optional<std::string>(expected)) << url;
  }
}

// One unknown name fails the whole resolution with an error that gives the name, rather than
// yielding a table without that permission.
TEST(Permissions, UnknownPermissionFailsResolution) {
  std::vector<orlune::config::Capability> caps = {
      {.identifier = "x", .windows = {"main"}, .local_pages_only = true, .permissions = {"nope"}}};
  auto resolved = ResolvedAcl::resolve(orlune::config::permission_sets(), caps);
  ASSERT_FALSE(resolved);
  EXPECT_EQ(resolved.error(), "unknown permission nope");
}

TEST(CommandRouter, RejectsWithTheAclMessageBeforeRunning) {
  CommandRouter router(acl());
  int runs = 0;
  router.add("app_ready", {}, [&](const Invocation &, Responder reply) {
    ++runs;
    reply.resolve(nullptr);
  });
  // Registered although the table refuses it: if the router ran the handler before checking, runs
  // would rise.
  router.add("window.show", {}, [&](const Invocation &, Responder reply) {
    ++runs;
    reply.resolve(nullptr);
  });

  auto allowed = dispatch(router, "app_ready", "main");
  EXPECT_TRUE(allowed.ok);
  // The nullptr passed to resolve arrives as the JSON text null.
  EXPECT_EQ(allowed.text, "null");

  struct Case {
    const char *command;
    const char *label;
    bool own_page;
  } rejected[] = {
      {"app_ready", "other", true},  {"app_ready", "main", false},
      {"window.show", "main", true}, {"window.set_focus", "main", true},
      {"made_up", "main", true},
  };
  // The commands window.set_focus and made_up have no handler here, yet get the same message as
  // the registered window.show, so the answer does not depend on registration.
  for (const auto &c : rejected) {
    auto answer = dispatch(router, c.command, c.label, c.own_page);
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, std::string("Command ") + c.command + " not allowed by ACL");
  }
  // The one run is the allowed call; none of the five rejected ones reached a handler.
  EXPECT_EQ(runs, 1);
}

TEST(CommandRouter, UnansweredCallIsRejectedNotLeftHanging) {
  CommandRouter router(acl());
  // The handler returns without using its Responder, yet a rejection must have reached the
  // callback by the time dispatch returns.
  router.add("greet", {}, [](const Invocation &, Responder) {});
  auto answer = dispatch(router, "greet", "main");
  EXPECT_TRUE(answer.answered);
  EXPECT_FALSE(answer.ok);
}

// A star also matches nothing at all, and ** runs across slashes. The pattern must cover the whole
// text: a*b*c fails on aXXbYY because no c is left for its end.
TEST(Glob, Patterns) {
  using orlune::glob_match;
  EXPECT_TRUE(glob_match("https://**", "https://a/b/c"));
  EXPECT_TRUE(glob_match("tel:*", "tel:+1"));
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_FALSE(glob_match("https://*", "http://a"));
  EXPECT_TRUE(glob_match("a*b*c", "aXXbYYc"));
  EXPECT_FALSE(glob_match("a*b*c", "aXXbYY"));
}

TEST(OwnOrigin, OnlyTheShellsOwnOriginCounts) {
  const std::pair<const char *, bool> cases[] = {
      {"orlune-app://localhost", true},
      {"orlune-app://localhost/", true},
      {"orlune-app://localhost/chat?agentId=1", true},
      {"orlune-app://localhost?x=1", true},
      {"orlune-app://localhost#top", true},
      {"orlune-app://localhost.evil.example/", false},
      {"orlune-app://localhostx/", false},
      {"orlune-app://localhost@evil.example/", false},
      {"orlune-app://localhost:8443/", false},
      {"orlune-app://local/", false},
      {"https://localhost/", false},
      {"", false},
  };
  for (const auto &[uri, own] : cases) {
    EXPECT_EQ(orlune::bridge::is_own_origin(uri), own) << uri;
  }
}
