// The sign-in redirect URI checks and the request-line judge.
#include "oauth_loopback/loopback_listener.h"
#include "oauth_loopback/redirect_uri.h"
#include "oauth_loopback/request_line.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace orlune::oauth_loopback;

// Accepted addresses are split into an origin and a path to match requests against. Surrounding
// whitespace goes, scheme and host become lower case, and trailing slashes are cut, so
// "/callback///" gives "/callback" and a bare "/" gives an empty path. Escapes stay escaped with
// upper-case digits: "/call%2fback/" becomes "/call%2Fback".
TEST(LoopbackChecks, RedirectUriTable) {
  const std::string http_message =
      "Для loopback нужен http://127.0.0.1:PORT/... или http://localhost:PORT/...";
  const std::string host_message = "Loopback OAuth: только localhost или 127.0.0.1";
  // Expected both when the port is missing and when it is written as 80.
  const std::string port_message = "Укажите порт, например http://localhost:8877/callback";
  struct Case {
    const char *uri;
    const char *error; // nullptr: accepted
    const char *origin;
    const char *path;
  } cases[] = {
      {"  http://localhost:8877/callback \n", nullptr, "http://localhost:8877", "/callback"},
      {"HTTP://LOCALHOST:8877/callback///", nullptr, "http://localhost:8877", "/callback"},
      {"http://127.0.0.1:9000/", nullptr, "http://127.0.0.1:9000", ""},
      {"http://127.0.0.1:9000", nullptr, "http://127.0.0.1:9000", ""},
      // The path stays percent-encoded, as browsers send it.
      {"http://localhost:8877/call%20back", nullptr, "http://localhost:8877", "/call%20back"},
      {"http://localhost:8877/call%2fback/", nullptr, "http://localhost:8877", "/call%2Fback"},
      {"http://localhost:8877/cb%3Fx%23y", nullptr, "http://localhost:8877", "/cb%3Fx%23y"},
      {"http://localhost:8877/%D0%B2%D1%85%D0%BE%D0%B4", nullptr, "http://localhost:8877",
       "/%D0%B2%D1%85%D0%BE%D0%B4"},
      {"http://localhost:8877/вход", nullptr, "http://localhost:8877", "/%D0%B2%D1%85%D0%BE%D0%B4"},
      {"http://localhost:8877/a+b/c;d=1", nullptr, "http://localhost:8877", "/a+b/c;d=1"},
      {"https://localhost:8877/callback", http_message.c_str(), nullptr, nullptr},
      {"orlune://oauth", http_message.c_str(), nullptr, nullptr},
      {"http:///callback", "В redirect нужен host", nullptr, nullptr},
      {"http://example.com:8877/callback", host_message.c_str(), nullptr, nullptr},
      {"http://0.0.0.0:8877/callback", host_message.c_str(), nullptr, nullptr},
      {"http://localhost/callback", port_message.c_str(), nullptr, nullptr},
      {"http://localhost:80/callback", port_message.c_str(), nullptr, nullptr},
  };
  for (const auto &c : cases) {
    auto checked = check_redirect_uri(c.uri);
    // Rows with an error leave origin and path null, so those two may be read only in this branch.
    if (c.error == nullptr) {
      ASSERT_TRUE(checked) << c.uri << ": " << checked.error();
      EXPECT_EQ(checked.value().origin, c.origin) << c.uri;
      EXPECT_EQ(checked.value().expected_path, c.path) << c.uri;
    } else {
      ASSERT_FALSE(checked) << c.uri;
      EXPECT_EQ(checked.error(), c.error) << c.uri;
    }
  }
  // Text that does not parse as a URL fails with a prefix naming the setting. Only the prefix is
  // checked, so the wording after it may change freely.
  for (const char *unparsable : {"", "not a url", "http://[::1"}) {
    auto checked = check_redirect_uri(unparsable);
    ASSERT_FALSE(checked) << unparsable;
    EXPECT_EQ(checked.error().rfind("AUTH_REDIRECT_URL: ", 0), 0U) << checked.error();
  }
}

TEST(LoopbackChecks, BusyPortIsRejectedWithTheSystemError) {
  // Port 0 lets the system choose a free port, which getsockname then reads back. `first` must
  // live until the end of the test, because its open socket is what keeps the port busy for
  // begin_loopback.
  auto first = bind_loopback(0);
  ASSERT_TRUE(first);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(first.value().get(), reinterpret_cast<sockaddr *>(&address), &length);
  int port = ntohs(address.sin_port);
  auto started = begin_loopback("http://localhost:" + std::to_string(port) + "/callback",
                                [](std::string_view, const std::string &) {});
  ASSERT_FALSE(started);
  // The end of the message is the system's own text for EADDRINUSE, so this comparison relies on
  // untranslated error messages.
  EXPECT_EQ(started.error(),
            "Порт " + std::to_string(port) + " занят или недоступен: Address already in use");
}

// The part of the target before "?" has to equal the expected path or continue it after a "/":
// "/callback/x" passes for "/callback", "/callbackx" does not. An empty expected path lets
// "/anything" through. Both sides are compared in canonical form, so "/~user" matches "/%7Euser",
// yet "/call%2520back" does not match "/call%20back", as an escape is never undone twice.
TEST(LoopbackChecks, RequestLineJudge) {
  struct Case {
    const char *line;
    const char *expected_path;
    Verdict verdict;
    // Empty unless the verdict is Accepted; then it holds the target with its query exactly as
    // sent, so "%2B+x" is neither decoded nor re-escaped.
    const char *target;
  } cases[] = {
      {"GET /callback?code=abc&state=xyz HTTP/1.1\r\n", "/callback", Verdict::Accepted,
       "/callback?code=abc&state=xyz"},
      {"GET /callback?error=access_denied HTTP/1.1\r\n", "/callback", Verdict::Accepted,
       "/callback?error=access_denied"},
      {"POST /callback/x?code=1 HTTP/1.0\n", "/callback", Verdict::Accepted, "/callback/x?code=1"},
      {"GET /callbackx?code=1 HTTP/1.1\r\n", "/callback", Verdict::NotFound, ""},
      {"GET /?code=1 HTTP/1.1\r\n", "/callback", Verdict::NotFound, ""},
      {"GET /favicon.ico HTTP/1.1\r\n", "/callback", Verdict::NotFound, ""},
      {"GET /anything?error=x HTTP/1.1\r\n", "", Verdict::Accepted, "/anything?error=x"},
      {"GET\t/callback?code=%2B+x  HTTP/1.1\r\n", "/callback", Verdict::Accepted,
       "/callback?code=%2B+x"},
      {"GET\r\n", "/callback", Verdict::BadRequest, ""},
      {"\r\n", "/callback", Verdict::BadRequest, ""},
      {"", "/callback", Verdict::BadRequest, ""},
      // Paths compare in their percent-encoded form; the target is passed on as received.
      {"GET /call%20back?code=1 HTTP/1.1\r\n", "/call%20back", Verdict::Accepted,
       "/call%20back?code=1"},
      {"GET /call%20back/x?code=1 HTTP/1.1\r\n", "/call%20back", Verdict::Accepted,
       "/call%20back/x?code=1"},
      {"GET /call%2520back?code=1 HTTP/1.1\r\n", "/call%20back", Verdict::NotFound, ""},
      {"GET /callback?code=1 HTTP/1.1\r\n", "/call%20back", Verdict::NotFound, ""},
      {"GET /Call%20back?code=1 HTTP/1.1\r\n", "/call%20back", Verdict::NotFound, ""},
      // The same address spelt another way: escapes in lower case, an unreserved one escaped.
      {"GET /call%2fback?code=1 HTTP/1.1\r\n", "/call%2Fback", Verdict::Accepted,
       "/call%2fback?code=1"},
      {"GET /%7euser?code=1 HTTP/1.1\r\n", "/~user", Verdict::Accepted, "/%7euser?code=1"},
      {"GET /~user?code=1 HTTP/1.1\r\n", "/%7Euser", Verdict::Accepted, "/~user?code=1"},
      {"GET /%d0%b2%d1%85%d0%be%d0%b4?code=1 HTTP/1.1\r\n", "/%D0%B2%D1%85%D0%BE%D0%B4",
       Verdict::Accepted, "/%d0%b2%d1%85%d0%be%d0%b4?code=1"},
      // An escaped "/" is not a path separator, and a reserved character differs from its escape.
      {"GET /call/back?code=1 HTTP/1.1\r\n", "/call%2Fback", Verdict::NotFound, ""},
      {"GET /call%2Fback?code=1 HTTP/1.1\r\n", "/call", Verdict::NotFound, ""},
      {"GET /a%2Bb?code=1 HTTP/1.1\r\n", "/a+b", Verdict::NotFound, ""},
  };
  for (const auto &c : cases) {
    auto judged = judge_request_line(c.line, c.expected_path);
    EXPECT_EQ(judged.verdict, c.verdict) << c.line;
    EXPECT_EQ(judged.target, c.target) << c.line;
  }
}

// One spelling for each path, so that equal addresses compare equal as strings. Escapes of
// unreserved characters are undone ("%7e" gives "~"), other escapes get upper-case digits, and raw
// characters a path may not hold are escaped byte by byte. A "%" without two hex digits after it
// counts as a literal percent sign: "/%zz%4" becomes "/%25zz%254".
TEST(LoopbackChecks, CanonicalPathTable) {
  struct Case {
    const char *path;
    const char *canonical;
  } cases[] = {
      {"/callback", "/callback"},
      {"/call%20back", "/call%20back"},
      {"/call%2fback", "/call%2Fback"},
      {"/%7e%41%2D%2e%5F", "/~A-._"},
      {"/a+b;c=d:e@f!$&'()*,", "/a+b;c=d:e@f!$&'()*,"},
      {"/a b\"<>`{}|\\^", "/a%20b%22%3C%3E%60%7B%7D%7C%5C%5E"},
      {"/\xd0\xb2", "/%D0%B2"},
      {"/100%", "/100%25"},
      {"/%zz%4", "/%25zz%254"},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(canonical_path(c.path), c.canonical) << c.path;
    // A path may pass through here more than once, so a second pass must change nothing. For
    // "/100%" the first pass gives "/100%25"; escaping that "%" again would give "/100%2525",
    // which no longer matches.
    EXPECT_EQ(canonical_path(canonical_path(c.path)), c.canonical) << "idempotent: " << c.path;
  }
}
