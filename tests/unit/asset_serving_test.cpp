// Serving the shell's scheme: lookup with fallbacks, content types, per-response policy.
#include "assets/asset_lookup.h"
#include "assets/asset_response.h"
#include "assets/placeholders.h"
#include "config/app_config.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlune::assets {
const AssetTable &fixture_asset_table();
}

using namespace orlune::assets;

namespace {

// Shared by every serve() call and initialised before any test runs, so app_config() has to work
// before main.
const ServingPolicy kServing{orlune::config::app_config().content_security_policy,
                             orlune::config::kAssetOrigin};

// Uses EXPECT and a default response instead of ASSERT, which cannot be used in a function that
// returns a value. A refused URL is therefore recorded as a failure and the calling test goes on
// with an empty response.
AssetResponse serve(std::string_view url, const AssetTable &table = fixture_asset_table()) {
  auto response = respond(table, kServing, url);
  EXPECT_TRUE(response.has_value());
  return response.value_or(AssetResponse{});
}

// A missing key and an entry that does not decompress both give the empty string.
std::string fixture_bytes(const std::string &key) {
  auto data = fixture_asset_table().find(key);
  return data ? decompress(*data).value_or("") : "";
}

// Splits one directive of a policy into its sources, in the order written. For "default-src
// 'none'; script-src 'self' blob:" and script-src it gives 'self' and blob:. An absent directive
// gives an empty list.
std::vector<std::string> sources_of(const std::string &policy, const std::string &directive) {
  auto begin = policy.find(directive + " ");
  if (begin == std::string::npos) {
    return {};
  }
  auto end = policy.find(';', begin);
  // The body runs from just after the name to the next ';'. In "script-src 'self'; x" the name is
  // 10 long and ';' is at 17, so 7 characters are taken, leading space included. Without a ';' the
  // count is npos, which takes the rest of the policy.
  std::string body = policy.substr(begin + directive.size(),
                                   end == std::string::npos ? end : end - begin - directive.size());
  std::vector<std::string> sources;
  size_t pos = 0;
  while ((pos = body.find_first_not_of(' ', pos)) != std::string::npos) {
    auto stop = body.find(' ', pos);
    // For the last source stop is npos; substr clips the oversized count to the end, and the next
    // search from npos finds nothing, which ends the loop.
    sources.push_back(body.substr(pos, stop - pos));
    pos = stop;
  }
  return sources;
}

} // namespace

// The expected key is the entry that answered, not the path asked for. The path ends at whichever
// of '?' and '#' comes first, %2F is decoded before the lookup, and an invalid escape such as %ZZ
// is no error: it matches no entry and ends at the index page.
TEST(AssetLookup, FallbackTable) {
  struct Case {
    const char *url;
    const char *key;
  } cases[] = {
      {"orlune-app://localhost/chat", "/chat.html"},
      {"orlune-app://localhost/chat?agentId=1#x", "/chat.html"},
      {"orlune-app://localhost/chat#frag?x", "/chat.html"},
      {"orlune-app://localhost/chat.html", "/chat.html"},
      {"orlune-app://localhost/settings/decoration/", "/settings/decoration.html"},
      {"orlune-app://localhost/settings%2Fdecoration", "/settings/decoration.html"},
      {"orlune-app://localhost/settings", "/index.html"}, // no settings.html in the fixture
      {"orlune-app://localhost/", "/index.html"},
      {"orlune-app://localhost", "/index.html"},
      {"orlune-app://localhost/no/such/page", "/index.html"},
      {"orlune-app://localhost/missing.js", "/index.html"},
      {"orlune-app://localhost/_static/app.js", "/_static/app.js"},
      {"orlune-app://localhost/%ZZ", "/index.html"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(serve(c.url).key, c.key) << c.url;
  }
}

TEST(AssetLookup, DecodingAndCandidates) {
  EXPECT_EQ(decoded_path("/a%20b/"), "/a b");
  EXPECT_EQ(decoded_path("//"), "/"); // only one trailing slash goes
  // A lone FF byte is not valid UTF-8, so it becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(decoded_path("/%FF"), "/\xEF\xBF\xBD");
  // An escape cut short is kept as literal text.
  EXPECT_EQ(decoded_path("/%4"), "/%4");
  // An empty path stands for /index.html and then goes through the same expansion as any other, so
  // the index page is both first and last; duplicates are not removed.
  EXPECT_EQ(candidate_keys(""),
            (std::vector<std::string>{"/index.html", "/index.html.html", "/index.html/index.html",
                                      "/index.html"}));
  EXPECT_EQ(
      candidate_keys("/login"),
      (std::vector<std::string>{"/login", "/login.html", "/login/index.html", "/index.html"}));
  EXPECT_EQ(request_path("orlune-app://localhost/a/b?c#d"), "/a/b");
}

TEST(AssetLookup, UndecodableEntryCountsAsMissing) {
  // The size argument works both ways: it carries the buffer's capacity in and the compressed
  // length out, and the resize then cuts off the unused tail.
  auto compress = [](const std::string &text) {
    std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
    size_t size = out.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                          reinterpret_cast<const uint8_t *>(text.data()), &size,
                          reinterpret_cast<uint8_t *>(out.data()));
    out.resize(size);
    return out;
  };
  std::string good = compress("<p>page</p>");
  std::string index = compress("<p>index</p>");
  std::string blob = good + index + "garbage!";
  // Each record is a key, an offset into the blob and a length. /index.html starts after the first
  // page, /page covers the 8 bytes of "garbage!", and /truncated.html reuses the first page's
  // stream without its last two bytes, so decoding runs out of input.
  const AssetRecord records[] = {
      {"/index.html", good.size(), index.size()},
      {"/page", good.size() + index.size(), 8},
      {"/page.html", 0, good.size()},
      {"/truncated.html", 0, good.size() - 2},
  };
  AssetTable table(records, reinterpret_cast<const unsigned char *>(blob.data()), {}, {});
  // /page exists but does not decode, so the next candidate, /page.html, answers. For /truncated
  // the only matching entry is broken as well, which leaves the index page.
  EXPECT_EQ(serve("orlune-app://localhost/page", table).key, "/page.html");
  EXPECT_EQ(serve("orlune-app://localhost/truncated", table).body, "<p>index</p>");
}

TEST(AssetServing, ContentTypes) {
  struct Case {
    const char *url;
    const char *type;
  } cases[] = {
      {"orlune-app://localhost/chat", "text/html"},
      {"orlune-app://localhost/_static/app.js", "text/javascript"},
      {"orlune-app://localhost/_static/style.css", "text/css"},
      {"orlune-app://localhost/_static/logo.svg", "image/svg+xml"},
      {"orlune-app://localhost/_static/engine.wasm", "application/wasm"},
      {"orlune-app://localhost/_static/font.woff2", "application/font-woff"},
      {"orlune-app://localhost/index.txt", "text/plain"},
      // A missing file is answered by the index page, typed by the path that was asked for.
      {"orlune-app://localhost/missing.css", "text/css"},
      {"orlune-app://localhost/missing.unknownext", "text/html"},
  };
  // A path without an extension and one with an unknown extension both come out as text/html, as
  // /chat and /missing.unknownext show.
  for (const auto &c : cases) {
    EXPECT_EQ(serve(c.url).content_type, c.type) << c.url;
  }
}

TEST(AssetServing, HtmlPolicyCarriesHashesAndOnlyHtmlGetsOne) {
  auto chat = serve("orlune-app://localhost/chat?agentId=1#x");
  auto policy = chat.header("Content-Security-Policy");
  ASSERT_TRUE(policy.has_value());
  auto scripts = sources_of(*policy, "script-src");
  auto &table = fixture_asset_table();
  // 2 script files, then the page's 2 non-empty inline scripts (the commented one and the
  // empty one do not count).
  ASSERT_EQ(table.script_hashes().size(), 2U);
  ASSERT_EQ(table.page_hashes("/chat.html").size(), 2U);
  // The comparison is sensitive to order: the configured sources come first, then the hashes
  // shared by all pages, then those of this page.
  std::vector<std::string> expected = {"'self'", "'unsafe-inline'", "'wasm-unsafe-eval'", "blob:"};
  for (auto hash : table.script_hashes()) {
    expected.emplace_back(hash);
  }
  for (auto hash : table.page_hashes("/chat.html")) {
    expected.emplace_back(hash);
  }
  EXPECT_EQ(scripts, expected);
  // Browsers ignore 'unsafe-inline' once a directive holds a nonce or a hash, so a page without a
  // style nonce must get neither here.
  EXPECT_EQ(sources_of(*policy, "style-src"),
            (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(chat.body, fixture_bytes("/chat.html"));
  EXPECT_EQ(chat.header("Access-Control-Allow-Origin"), "orlune-app://localhost");

  auto script = serve("orlune-app://localhost/_static/app.js");
  EXPECT_FALSE(script.header("Content-Security-Policy").has_value());
  EXPECT_EQ(script.header("Access-Control-Allow-Origin"), "orlune-app://localhost");
}

TEST(AssetServing, StyleNonceIsFreshAndMatchesThePage) {
  auto first = serve("orlune-app://localhost/splash.html");
  auto second = serve("orlune-app://localhost/splash.html");
  auto nonce_of = [](const AssetResponse &response) {
    auto styles = sources_of(*response.header("Content-Security-Policy"), "style-src");
    EXPECT_EQ(styles.size(), 3U);
    std::string source = styles.back(); // 'nonce-<digits>'
    EXPECT_EQ(source.rfind("'nonce-", 0), 0U);
    // Drops the 7 characters of "'nonce-" and the closing quote: "'nonce-42'" is 10 long, so 2
    // characters from position 7 give 42.
    return source.substr(7, source.size() - 8);
  };
  std::string a = nonce_of(first);
  std::string b = nonce_of(second);
  EXPECT_NE(a, b);
  EXPECT_NE(a.find_first_not_of("0123456789"), 0U);
  EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
  // The browser applies the style only if the nonce in the page equals the one in the header, so
  // both must come from the same response.
  EXPECT_NE(first.body.find("<style nonce=\"" + a + "\">"), std::string::npos) << first.body;
  EXPECT_EQ(first.body.find(kStyleNoncePlaceholder), std::string::npos);
  // A stale nonce in the export is replaced, never kept beside the fresh one.
  auto controls = serve("orlune-app://localhost/window-controls.html");
  EXPECT_EQ(controls.body.find("stale"), std::string::npos);
  EXPECT_EQ(fixture_asset_table().page_hashes("/window-controls.html").size(), 1U);
}

TEST(AssetServing, PolicyCompositionAddsMissingDirectives) {
  const std::string_view hashes[] = {"'sha256-A'"};
  // A counter in place of a random source makes the nonces predictable. It is raised before use,
  // so the first is 42, and each script tag takes its own value.
  std::uint64_t counter = 41;
  auto composed = compose_page_policy("<script nonce=\"S\"></script><script nonce=\"S\"></script>",
                                      PolicyInput{.policy = "default-src 'none'",
                                                  .script_hashes = hashes,
                                                  .page_hashes = {},
                                                  .script_nonce_placeholder = "S",
                                                  .style_nonce_placeholder = "T"},
                                      [&] { return ++counter; });
  EXPECT_EQ(composed.body, "<script nonce=\"42\"></script><script nonce=\"43\"></script>");
  // The added script-src starts from 'self' because a page with its own script-src no longer falls
  // back to default-src. The style placeholder "T" is not in the page, so no style-src appears.
  EXPECT_EQ(composed.policy,
            "default-src 'none'; script-src 'self' 'nonce-42' 'nonce-43' 'sha256-A'");
}

TEST(EmbeddedAssets, EveryEntryDecompressesAndEveryRouteExists) {
  const auto &table = embedded_asset_table();
  for (auto key : table.keys()) {
    EXPECT_TRUE(decompress(*table.find(key)).has_value()) << key;
  }
  // Routes are looked up by exact key in the table, since serve() would hide a missing page behind
  // the index page.
  for (const char *route :
       {"/index.html", "/login.html", "/oauth-return.html", "/chat.html", "/local-chat.html",
        "/settings.html", "/settings/decoration.html", "/settings/notifications.html",
        "/settings/integrations.html", "/settings/integrations/mcp.html", "/404.html",
        "/splash.html", "/window-controls.html", "/desktop-splash.svg"}) {
    EXPECT_TRUE(table.find(route).has_value()) << route;
  }
  EXPECT_EQ(table.page_hashes("/window-controls.html").size(), 1U);
  auto splash = serve("orlune-app://localhost/splash.html", table);
  EXPECT_NE(splash.body.find("<style nonce=\""), std::string::npos);
  EXPECT_EQ(splash.body.find("<script"), std::string::npos);
}
