// The headers the HTTP facility adds to, keeps in or removes from what a page gives.
#include "facilities/http_headers.h"

#include <gtest/gtest.h>

using orlune::facilities::http_header_error;
using orlune::facilities::HttpHeaderList;
using orlune::facilities::outgoing_http_headers;

namespace {

// Passed to outgoing_http_headers as the default Origin, whereas kAgent is not passed: it has to
// equal the text the facility adds by itself, version included.
constexpr const char *kOrigin = "orlune-app://localhost";
constexpr const char *kAgent = "orlune-http/0.1.0";

TEST(HttpHeaders, RulesOverWhatThePageGives) {
  struct Case {
    const char *what;
    HttpHeaderList given;
    HttpHeaderList sent;
  };
  const Case cases[] = {
      {"nothing given", {}, {{"Origin", kOrigin}, {"User-Agent", kAgent}}},
      {"page headers kept in order, defaults after",
       {{"X-B", "2"}, {"Accept", "*/*"}, {"X-A", "1"}},
       {{"X-B", "2"},
        {"Accept", "*/*"},
        {"X-A", "1"},
        {"Origin", kOrigin},
        {"User-Agent", kAgent}}},
      {"given Origin and Referer kept",
       {{"Origin", "https://app.example"}, {"Referer", "https://app.example/page"}},
       {{"Origin", "https://app.example"},
        {"Referer", "https://app.example/page"},
        {"User-Agent", kAgent}}},
      {"empty Origin removes it",
       {{"X-A", "1"}, {"Origin", ""}},
       {{"X-A", "1"}, {"User-Agent", kAgent}}},
      {"empty Origin in any case removes every Origin",
       {{"origin", "https://a.example"}, {"ORIGIN", ""}},
       {{"User-Agent", kAgent}}},
      {"given User-Agent in any case kept",
       {{"user-agent", "Custom/1"}},
       {{"user-agent", "Custom/1"}, {"Origin", kOrigin}}},
      {"lower-case origin counts as given",
       {{"origin", "https://a.example"}},
       {{"origin", "https://a.example"}, {"User-Agent", kAgent}}},
      {"Range adds Accept-Encoding identity",
       {{"Range", "bytes=0-99"}},
       {{"Range", "bytes=0-99"},
        {"Origin", kOrigin},
        {"User-Agent", kAgent},
        {"Accept-Encoding", "identity"}}},
      {"Range replaces another Accept-Encoding",
       {{"accept-encoding", "gzip"}, {"range", "bytes=5-"}},
       {{"range", "bytes=5-"},
        {"Origin", kOrigin},
        {"User-Agent", kAgent},
        {"Accept-Encoding", "identity"}}},
      {"Accept-Encoding without Range kept",
       {{"Accept-Encoding", "br"}},
       {{"Accept-Encoding", "br"}, {"Origin", kOrigin}, {"User-Agent", kAgent}}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(outgoing_http_headers(c.given, kOrigin), c.sent) << c.what;
  }
}

TEST(HttpHeaders, UnsendableHeadersAreNamed) {
  struct Case {
    HttpHeaderList given;
    std::optional<std::string> error;
  };
  // The NUL row gives the length 3 explicitly, since a string built from the bare literal would
  // stop at "a" and pass as a valid value. The CR LF row matters because a line break would begin
  // a second header, "Injected: 1".
  const Case cases[] = {
      {{{"X-Fine", "any value: with \"quotes\", tabs\tand UTF-8 \xc3\xa9"}}, std::nullopt},
      {{{"", "v"}}, "invalid header name: "},
      {{{"Bad Name", "v"}}, "invalid header name: Bad Name"},
      {{{"X-Colon:", "v"}}, "invalid header name: X-Colon:"},
      {{{"X-Split", "a\r\nInjected: 1"}}, "invalid value for header X-Split"},
      {{{"X-Nul", std::string("a\0b", 3)}}, "invalid value for header X-Nul"},
  };
  for (const auto &c : cases) {
    // The failure text reads the first header, so every row needs at least one.
    EXPECT_EQ(http_header_error(c.given), c.error) << c.given.front().first;
  }
}

} // namespace
