// HTTP requests made by a real page through the bridge, against a server inside the test.
#include "app/generated_context.h"
#include "app/shell_core.h"
#include "config/app_config.h"
#include "facilities/cookie_store.h"
#include "facilities/http_facility.h"
#include "shell_harness.h"
#include "util/gobject_ptr.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace orlune::assets {
// Sends HTTP requests from a page through the shell's bridge to a server in the same process, and
// tests the cookie file on its own without a shell. A request takes three steps: http.fetch gives
// a request id, http.fetch_send gives the response head with a body id, and http.fetch_read_body
// is repeated until its chunk is null. Helpers installed in the page wrap these steps, and /echo
// returns what the server received so that tests can judge the outgoing request. Server, shell and
// page all depend on the main loop being spun, so a test must never block while waiting for one of
// them.
const AssetTable &fixture_asset_table();
}

using namespace std::chrono_literals;
using nlohmann::json;
using orlune::GObjectPtr;
using orlune::testing::spin_until;

namespace {

// The length comes from the GBytes and not from a terminator, so a body with zero bytes in it is
// copied whole.
std::string bytes_text(GBytes *bytes) {
  gsize size = 0;
  const auto *data = static_cast<const char *>(g_bytes_get_data(bytes, &size));
  return {data, size};
}

std::string base64(const std::string &bytes) {
  orlune::GCharPtr text(
      g_base64_encode(reinterpret_cast<const guchar *>(bytes.data()), bytes.size()));
  return text.get();
}

std::string unbase64(const std::string &text) {
  gsize size = 0;
  // The decoder reports the length through `size`; building the string from the pointer alone
  // would cut it at the first zero byte.
  guchar *data = g_base64_decode(text.c_str(), &size);
  std::string bytes(reinterpret_cast<char *>(data), size);
  g_free(data);
  return bytes;
}

// Deterministic bytes over the whole range 0-255.
std::string pattern_bytes(size_t size) {
  std::string bytes(size, '\0');
  // The xorshift steps below map zero to zero for ever, so the start value must not be zero. A
  // fixed start gives the same bytes in each run.
  std::uint32_t state = 2463534242U;
  for (auto &byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state & 0xff);
  }
  return bytes;
}

// The explicit length is needed because the literal contains zero bytes; without it the string
// would end before the third byte.
const std::string kNotUtf8("\xff\xfe\x00\x80\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x90\x28\xbc\x00", 16);
// 3 * 1024 * 1024 + 5 is 3145733, an odd number, so the body cannot split evenly into chunks of a
// power-of-two size and a short last piece is covered too.
const std::string kBigBody = pattern_bytes(3 * 1024 * 1024 + 5);

// Headers in their wire form: [[name, value], ...].
json header_pairs(std::initializer_list<std::pair<const char *, const char *>> headers) {
  // Starting from json::array() makes an empty list dump as [] and not as null. Order and repeated
  // names are kept, which a JSON object could not do.
  json pairs = json::array();
  for (const auto &[name, value] : headers) {
    pairs.push_back(json::array({name, value}));
  }
  return pairs;
}

// Header names compare without regard to ASCII case, and the first match wins. An absent header
// gives nullopt, which stays distinct from one with an empty value.
std::optional<std::string> header_in(const json &pairs, const std::string &name) {
  for (const auto &pair : pairs) {
    if (g_ascii_strcasecmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0) {
      return pair[1].get<std::string>();
    }
  }
  return std::nullopt;
}

// /echo answers the request it got as JSON; /login sets cookies; /bytes and /big send
// binary bodies; /chain/<n> redirects n times before landing on /echo; /elsewhere redirects to
// the URL given to `send_elsewhere_to`; /hang never answers.
class TestServer {
public:
  TestServer() : server_(adopt(soup_server_new(nullptr, nullptr))) {
    // A null path makes this the handler for all paths. The server keeps `this` as the handler's
    // data, so the object must stay at its address until the server is disconnected.
    soup_server_add_handler(server_.get(), nullptr, &TestServer::handle, this, nullptr);
    GErrorSlot error;
    EXPECT_TRUE(
        soup_server_listen_local(server_.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, error.out()))
        << error.message();
    GSList *uris = soup_server_get_uris(server_.get());
    base_ = uri_text(static_cast<GUri *>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    base_.pop_back(); // no trailing slash
  }
  TestServer(const TestServer &) = delete;
  TestServer &operator=(const TestServer &) = delete;
  ~TestServer() { soup_server_disconnect(server_.get()); }

  [[nodiscard]] std::string url(const std::string &path) const { return base_ + path; }
  // The same server under the host name "localhost": another origin for the client.
  [[nodiscard]] std::string url_on_localhost(const std::string &path) const {
    return "http://localhost" + base_.substr(base_.rfind(':')) + path;
  }
  void send_elsewhere_to(std::string url) { elsewhere_ = std::move(url); }
  [[nodiscard]] int hanging() const { return hanging_; }

private:
  using GErrorSlot = orlune::GErrorSlot;
  template <typename T> static GObjectPtr<T> adopt(T *object) { return GObjectPtr<T>(object); }
  static std::string uri_text(GUri *uri) {
    orlune::GCharPtr text(g_uri_to_string(uri));
    return text.get();
  }

  // Runs from the main loop the test spins, on the test's own thread, so the fields it shares with
  // the tests need no lock.
  static void handle(SoupServer * /*server*/, SoupServerMessage *msg, const char *path,
                     GHashTable * /*query*/, gpointer data) {
    auto *self = static_cast<TestServer *>(data);
    std::string route = path;
    auto *response_headers = soup_server_message_get_response_headers(msg);
    auto respond = [&](const char *type, const std::string &body) {
      soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
      // The body is copied because callers pass temporaries, such as the dumped JSON of /echo,
      // that are gone before the response is written.
      soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
    };
    if (route == "/echo") {
      auto *request_headers = soup_server_message_get_request_headers(msg);
      json headers = json::array();
      // The headers are collected before Range is removed further down, so the echo still shows a
      // Range header the client sent.
      soup_message_headers_foreach(
          request_headers,
          [](const char *name, const char *value, gpointer list) {
            static_cast<json *>(list)->push_back({name, value});
          },
          &headers);
      orlune::GBytesPtr body(soup_message_body_flatten(soup_server_message_get_request_body(msg)));
      // The server would otherwise answer a Range request with part of the echo.
      soup_message_headers_remove(request_headers, "Range");
      soup_message_headers_append(response_headers, "X-Echo", "yes");
      respond("application/json", json{{"method", soup_server_message_get_method(msg)},
                                       {"headers", headers},
                                       {"body", bytes_text(body.get())}}
                                      .dump());
    } else if (route == "/login") {
      // Appending keeps both cookies as separate Set-Cookie headers. The first has a lifetime,
      // while the second has none and lasts only for the session.
      soup_message_headers_append(response_headers, "Set-Cookie",
                                  "session=abc123; Max-Age=3600; Path=/; HttpOnly");
      soup_message_headers_append(response_headers, "Set-Cookie", "temp=1; Path=/");
      respond("text/plain", "welcome");
    } else if (route == "/bytes") {
      respond("application/octet-stream", kNotUtf8);
    } else if (route == "/big") {
      respond("application/octet-stream", kBigBody);
    } else if (route.starts_with("/chain/")) {
      // The number starts after the 7 characters of "/chain/". /chain/3 leads to /chain/2,
      // /chain/1 and then /echo, which makes 3 redirects.
      int left = std::stoi(route.substr(7));
      std::string next = left > 1 ? "/chain/" + std::to_string(left - 1) : "/echo";
      soup_server_message_set_redirect(msg, SOUP_STATUS_FOUND, next.c_str());
    } else if (route == "/elsewhere") {
      soup_server_message_set_redirect(msg, SOUP_STATUS_FOUND, self->elsewhere_.c_str());
    } else if (route == "/hang") {
      // Counting tells a waiting test that the request has arrived; pausing then leaves it open
      // with no answer.
      ++self->hanging_;
      soup_server_message_pause(msg);
    } else {
      soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    }
  }

  GObjectPtr<SoupServer> server_;
  std::string base_;
  // Read when /elsewhere is requested, so a test must set it before the request and may change it
  // between requests.
  std::string elsewhere_;
  // Only ever grows, so an unchanged value shows that no further request reached /hang.
  int hanging_ = 0;
};

// A TCP listener that accepts connections and never says anything on them.
class SilentListener {
public:
  SilentListener() : service_(g_socket_service_new()) {
    // The system picks the port, and clients can connect once the service is started below.
    port_ =
        g_socket_listener_add_any_inet_port(G_SOCKET_LISTENER(service_.get()), nullptr, nullptr);
    g_signal_connect(service_.get(), "incoming",
                     G_CALLBACK(+[](GSocketService *, GSocketConnection *connection, GObject *,
                                    gpointer data) -> gboolean {
                       // Holding a reference keeps the connection open. If it were dropped, the
                       // socket would close and the client would see a failed connection where the
                       // test needs a silent one.
                       static_cast<SilentListener *>(data)->held_.push_back(
                           orlune::ref_gobject(connection));
                       return TRUE;
                     }),
                     this);
    g_socket_service_start(service_.get());
  }
  SilentListener(const SilentListener &) = delete;
  SilentListener &operator=(const SilentListener &) = delete;
  ~SilentListener() {
    g_socket_service_stop(service_.get());
    g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
  }
  [[nodiscard]] int port() const { return port_; }

private:
  GObjectPtr<GSocketService> service_;
  std::vector<GObjectPtr<GSocketConnection>> held_;
  int port_ = 0;
};

// Installed in the page by start_shell(), which checks the final `true`. In http.fetch the
// caller's args are merged last, so they override the defaults. Each chunk is decoded before it is
// joined, because Base64 texts with padding cannot simply be concatenated, and the whole body is
// encoded again to survive the JSON trip back. http.failure gives null for a call that succeeds,
// so a missing rejection shows up as a mismatch.
constexpr const char *kPageHelpers = R"JS(
  const invoke = window.__ORLUNE__.invoke;
  window.invoke = invoke;
  window.http = {
    async fetch(args) {
      const rid = await invoke('http.fetch', Object.assign(
          {method: 'GET', headers: [], body: null, connectTimeout: null, maxRedirections: null},
          args));
      const head = await invoke('http.fetch_send', {rid});
      let body = '';
      let chunks = 0;
      for (;;) {
        const {chunk} = await invoke('http.fetch_read_body', {rid: head.rid});
        if (chunk === null) break;
        chunks += 1;
        body += atob(chunk);
      }
      return Object.assign(head, {chunks, body: btoa(body)});
    },
    async failure(promise) {
      try {
        await promise;
        return null;
      } catch (error) {
        return String(error && error.message || error);
      }
    },
  };
  return true;)JS";

std::string cookie_file() {
  return orlune::facilities::http_cookie_file(orlune::config::app_config().identifier);
}

class HttpFacilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Removed before the shell starts, so that cookies left on disk by an earlier test cannot turn
    // up in this one's requests.
    g_remove(cookie_file().c_str());
    start_shell();
  }

  void TearDown() override { stop_shell(); }

  // Separate from SetUp so that a test can stop the shell and start another against the same
  // server and cookie file.
  void start_shell() {
    auto context = orlune::app::build_context(orlune::assets::fixture_asset_table());
    ASSERT_TRUE(context) << context.error();
    core_ = std::make_unique<orlune::app::ShellCore>(std::move(context).value(),
                                                     orlune::app::ShellOptions{});
    // No setup step: its splash fallback timer would outlive a shell stopped within the test.
    ASSERT_TRUE(core_->create_windows());
    // The helpers are globals of the loaded document, so they can be installed only after the load
    // has finished.
    ASSERT_TRUE(orlune::testing::wait_for_load(main_view()));
    ASSERT_EQ(page(kPageHelpers)["ok"], true);
  }

  void stop_shell() {
    // Makes a second stop harmless: TearDown also runs after a test that stopped the shell itself,
    // or whose start failed before the core was made.
    if (!core_) {
      return;
    }
    for (const auto &label : core_->windows().labels()) {
      core_->windows().close(label);
    }
    // Lets the loop handle what closing the windows has queued while the core is still there to
    // receive it.
    orlune::testing::spin_for(50ms);
    core_.reset();
  }

  WebKitWebView *main_view() { return core_->windows().find("main")->view; }

  // Runs `body` in the main page; the answer is {"ok": bool, "value": ...}.
  json page(const std::string &body) {
    // There are two levels of success. result.ok says that the script delivered an answer at all,
    // and anything else fails the test here; a script that throws still delivers one, with "ok"
    // false and the error text as its value.
    auto result = orlune::testing::run_async_script(main_view(), body, 20s);
    EXPECT_TRUE(result.ok) << result.value;
    return result.ok ? json::parse(result.value) : json{{"ok", false}, {"value", result.value}};
  }

  // A whole request from the page: fetch, send, read the body to its end.
  json fetch(const json &args) { return page("return await http.fetch(" + args.dump() + ");"); }

  // What the page's call is rejected with (null when it is answered).
  json failure(const std::string &command, const json &args) {
    // Dumping the command and args as JSON yields valid JavaScript literals, with quotes and
    // backslashes escaped.
    return page("return await http.failure(invoke(" + json(command).dump() + ", " + args.dump() +
                "));")["value"];
  }

  // The request as /echo saw it.
  json echoed(const json &args) {
    auto answer = fetch(args);
    EXPECT_EQ(answer["ok"], true) << answer;
    // Two layers are undone here: the helper's Base64 around the body, and then the JSON document
    // that /echo wrote as that body.
    return json::parse(unbase64(answer["value"]["body"].get<std::string>()));
  }

  // Declared before the core, so it is destroyed after it and the shell never outlives the server
  // it talks to.
  TestServer server_;
  std::unique_ptr<orlune::app::ShellCore> core_;
};

TEST_F(HttpFacilityTest, RequestAndResponseRoundTrip) {
  // The body crosses the bridge as Base64 ("hello" goes as aGVsbG8=), while the server must
  // receive the plain bytes. The timeout is 120000 ms, far beyond what a local connection takes,
  // so it must not interfere.
  auto answer = fetch({{"method", "POST"},
                       {"url", server_.url("/echo")},
                       {"headers", header_pairs({{"Content-Type", "text/plain"}, {"X-Test", "1"}})},
                       {"body", base64("hello")},
                       {"connectTimeout", 120000}});
  ASSERT_EQ(answer["ok"], true) << answer;
  const json &response = answer["value"];
  EXPECT_EQ(response["status"], 200);
  EXPECT_EQ(response["statusText"], "OK");
  EXPECT_EQ(response["url"], server_.url("/echo"));
  EXPECT_EQ(header_in(response["headers"], "X-Echo"), "yes");
  EXPECT_EQ(header_in(response["headers"], "Content-Type"), "application/json");
  EXPECT_GT(response["rid"].get<int>(), 0);

  auto request = json::parse(unbase64(response["body"].get<std::string>()));
  EXPECT_EQ(request["method"], "POST");
  EXPECT_EQ(request["body"], "hello");
  EXPECT_EQ(header_in(request["headers"], "Content-Type"), "text/plain");
  EXPECT_EQ(header_in(request["headers"], "X-Test"), "1");
}

TEST_F(HttpFacilityTest, HeaderRulesReachTheServer) {
  // `seen` lists only the headers a case is about; nullopt means that the header must not arrive
  // at all.
  struct Case {
    const char *what;
    json given;
    std::vector<std::pair<std::string, std::optional<std::string>>> seen;
  };
  // An empty Origin asks for the header to be left out, which differs from giving none, where the
  // default is sent. With Range the client has to ask for an unencoded body, since a slice of a
  // compressed one could not be decoded by itself.
  const Case cases[] = {
      {"defaults",
       json::array(),
       {{"Origin", "orlune-app://localhost"}, {"User-Agent", "orlune-http/0.1.0"}}},
      {"the page's own Origin, Referer and User-Agent",
       header_pairs({{"Origin", "https://app.example"},
                     {"Referer", "https://app.example/page"},
                     {"User-Agent", "Custom/1"}}),
       {{"Origin", "https://app.example"},
        {"Referer", "https://app.example/page"},
        {"User-Agent", "Custom/1"}}},
      {"empty Origin", header_pairs({{"Origin", ""}}), {{"Origin", std::nullopt}}},
      {"Range", header_pairs({{"Range", "bytes=0-3"}}), {{"Accept-Encoding", "identity"}}},
  };
  for (const auto &c : cases) {
    auto request = echoed({{"url", server_.url("/echo")}, {"headers", c.given}});
    for (const auto &[name, value] : c.seen) {
      EXPECT_EQ(header_in(request["headers"], name), value) << c.what << ": " << name;
    }
  }
}

TEST_F(HttpFacilityTest, BodiesAreBytesReadInChunks) {
  for (const auto &[path, expected] : {std::pair{"/bytes", &kNotUtf8}, {"/big", &kBigBody}}) {
    auto answer = fetch({{"url", server_.url(path)}});
    ASSERT_EQ(answer["ok"], true) << answer;
    std::string body = unbase64(answer["value"]["body"].get<std::string>());
    EXPECT_EQ(body.size(), expected->size()) << path;
    // Compared as a boolean so that a mismatch does not print megabytes of binary data; the size
    // check above gives the first hint.
    EXPECT_TRUE(body == *expected) << path;
  }
  // Proves that the large body really arrived in several reads and not as one message.
  EXPECT_GT(fetch({{"url", server_.url("/big")}})["value"]["chunks"].get<int>(), 1);
}

// Keeping them across a restart is shown with the real shell in the end-to-end journeys.
TEST_F(HttpFacilityTest, CookiesComeBack) {
  ASSERT_EQ(fetch({{"url", server_.url("/login")}})["ok"], true);
  auto cookies = [&](const json &headers = json::array()) {
    return header_in(echoed({{"url", server_.url("/echo")}, {"headers", headers}})["headers"],
                     "Cookie");
  };
  // HttpOnly hides a cookie from page scripts but not from the server, so both cookies are sent
  // back.
  EXPECT_EQ(cookies(), "session=abc123; temp=1");
  // The page's header replaces the stored cookies entirely; the two are not merged.
  EXPECT_EQ(cookies(header_pairs({{"Cookie", "mine=1"}})), "mine=1")
      << "the page's own Cookie header wins";
}

TEST_F(HttpFacilityTest, RefusedUrlsAndUnknownIds) {
  const std::string scope = "url not allowed on the configured scope: ";
  // A URL that parses but has a scheme outside the scope gets the scope message, while text that
  // does not parse is called invalid. A malformed body or header name is already refused by
  // http.fetch, before any send. Request ids and body ids have their own messages, and 999999
  // stands for an id that was never handed out.
  const std::pair<json, std::string> cases[] = {
      {{{"command", "http.fetch"}, {"args", {{"url", "file:///etc/passwd"}}}},
       scope + "file:///etc/passwd"},
      {{{"command", "http.fetch"}, {"args", {{"url", "ftp://x"}}}}, scope + "ftp://x"},
      {{{"command", "http.fetch"}, {"args", {{"url", "not a url"}}}}, "invalid url: not a url"},
      {{{"command", "http.fetch"}, {"args", {{"url", server_.url("/echo")}, {"body", "*"}}}},
       "invalid args `body` for command `http.fetch`: expected a standard Base64 string or null"},
      {{{"command", "http.fetch"},
        {"args", {{"url", server_.url("/echo")}, {"headers", header_pairs({{"Bad Name", "x"}})}}}},
       "invalid header name: Bad Name"},
      {{{"command", "http.fetch_send"}, {"args", {{"rid", 999999}}}}, "unknown request id 999999"},
      {{{"command", "http.fetch_cancel"}, {"args", {{"rid", 999999}}}},
       "unknown request id 999999"},
      {{{"command", "http.fetch_read_body"}, {"args", {{"rid", 999999}}}},
       "unknown response body id 999999"},
      {{{"command", "http.fetch_cancel_body"}, {"args", {{"rid", 999999}}}},
       "unknown response body id 999999"},
  };
  for (const auto &[call, message] : cases) {
    EXPECT_EQ(failure(call["command"], call["args"]), message) << call;
  }
}

TEST_F(HttpFacilityTest, CancelRejectsThePendingSend) {
  // The send is stored in the page and not awaited, because /hang never answers and the script
  // would not return.
  auto started =
      page("window.rid = await invoke('http.fetch', {url: " + json(server_.url("/hang")).dump() +
           "}); window.sent = http.failure(invoke('http.fetch_send', {rid: "
           "window.rid})); return true;");
  ASSERT_EQ(started["ok"], true) << started;
  // Waiting for the server to count the request ensures that the cancel meets one already in
  // flight, and not one still to be sent.
  ASSERT_TRUE(spin_until([&] { return server_.hanging() == 1; }, 10s));
  EXPECT_EQ(page("await invoke('http.fetch_cancel', {rid: window.rid}); return await "
                 "window.sent;")["value"],
            "Request cancelled");

  // Cancelled before it was sent: nothing goes out.
  EXPECT_EQ(
      page("const rid = await invoke('http.fetch', {url: " + json(server_.url("/hang")).dump() +
           "}); await invoke('http.fetch_cancel', {rid}); return await "
           "http.failure(invoke('http.fetch_send', {rid}));")["value"],
      "Request cancelled");
  // Still 1 from the first request, so the one cancelled before its send never reached the server.
  EXPECT_EQ(server_.hanging(), 1);

  // A body that is not wanted any more is closed and forgotten.
  auto dropped = page(
      "const rid = await invoke('http.fetch', {url: " + json(server_.url("/big")).dump() +
      "}); const head = await invoke('http.fetch_send', {rid});"
      "await invoke('http.fetch_read_body', {rid: head.rid});"
      "await invoke('http.fetch_cancel_body', {rid: head.rid});"
      "return [head.rid, await http.failure(invoke('http.fetch_read_body', {rid: head.rid}))];");
  ASSERT_EQ(dropped["ok"], true) << dropped;
  EXPECT_EQ(dropped["value"][1], "unknown response body id " + dropped["value"][0].dump());
}

TEST_F(HttpFacilityTest, StoppingWithRequestsInFlight) {
  // Leaves two kinds of work open: a send that is never answered, and a read on a large body whose
  // remaining chunks nobody fetches.
  auto started = page(
      "const hang = await invoke('http.fetch', {url: " + json(server_.url("/hang")).dump() +
      "}); window.sent = http.failure(invoke('http.fetch_send', {rid: hang}));"
      "const big = await invoke('http.fetch', {url: " +
      json(server_.url("/big")).dump() +
      "}); const head = await invoke('http.fetch_send', {rid: big});"
      "window.read = http.failure(invoke('http.fetch_read_body', {rid: head.rid})); return true;");
  ASSERT_EQ(started["ok"], true) << started;
  ASSERT_TRUE(spin_until([&] { return server_.hanging() == 1; }, 10s));
  stop_shell();
  orlune::testing::spin_for(100ms); // the cancelled operations finish after their facility

  // A fresh shell must work normally after the interrupted one, with the first server still
  // running.
  start_shell();
  EXPECT_EQ(fetch({{"url", server_.url("/bytes")}})["ok"], true);
}

TEST_F(HttpFacilityTest, RedirectionsUpToTheLimit) {
  struct Case {
    const char *path;
    json max;
    json status; // null: the request fails
    const char *final_path;
  };
  // A limit of 0 follows nothing and hands the 302 itself to the page as a success. A limit of 2
  // allows /chain/2 but fails /chain/3 at its third redirect. With null the default applies: 20
  // redirects pass and 21 fail.
  const Case cases[] = {
      {"/chain/1", 0, 302, "/chain/1"},     {"/chain/1", nullptr, 200, "/echo"},
      {"/chain/2", 2, 200, "/echo"},        {"/chain/3", 2, nullptr, nullptr},
      {"/chain/20", nullptr, 200, "/echo"}, {"/chain/21", nullptr, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    auto answer = fetch({{"url", server_.url(c.path)}, {"maxRedirections", c.max}});
    std::string what = std::string(c.path) + " with " + c.max.dump();
    if (c.status.is_null()) {
      EXPECT_EQ(answer, (json{{"ok", false}, {"value", "Too many redirects"}})) << what;
      // A failed request has no status or final URL, and final_path is null in these rows, so the
      // checks below must be skipped.
      continue;
    }
    ASSERT_EQ(answer["ok"], true) << what << ": " << answer;
    EXPECT_EQ(answer["value"]["status"], c.status) << what;
    EXPECT_EQ(answer["value"]["url"], server_.url(c.final_path)) << what;
  }
}

TEST_F(HttpFacilityTest, CredentialsFollowARedirectOnlyOnTheirOwnOrigin) {
  // A second server gives a second port, which is enough to make another origin even on the same
  // address.
  TestServer other;
  const json credentials = header_pairs({{"Authorization", "Bearer secret-token"},
                                         {"Proxy-Authorization", "Basic cHJveHk="},
                                         {"Cookie", "mine=1"}});
  struct Case {
    const char *what;
    std::string target;
    bool keeps;
  };
  const Case cases[] = {
      {"same origin", server_.url("/echo"), true},
      {"another host", other.url_on_localhost("/echo"), false},
      {"another port", other.url("/echo"), false},
  };
  for (const auto &c : cases) {
    server_.send_elsewhere_to(c.target);
    auto request = echoed({{"url", server_.url("/elsewhere")}, {"headers", credentials}});
    for (const char *name : {"Authorization", "Proxy-Authorization", "Cookie"}) {
      // This test never visits /login, so the cookie jar is empty and a Cookie header at the
      // target can only be the one the page supplied.
      EXPECT_EQ(header_in(request["headers"], name).has_value(), c.keeps) << c.what << ": " << name;
    }
  }
}

TEST_F(HttpFacilityTest, ConnectTimeoutEndsAConnectionThatNeverCompletes) {
  // The TLS handshake with a listener that never answers cannot finish.
  SilentListener listener;
  // The TCP connection itself succeeds at once, so the 300 ms limit has to cover the TLS handshake
  // too. An http URL would get past connecting and wait for a response instead.
  auto answer = fetch({{"url", "https://127.0.0.1:" + std::to_string(listener.port()) + "/"},
                       {"connectTimeout", 300}});
  EXPECT_EQ(answer, (json{{"ok", false}, {"value", "connection timed out after 300 ms"}}));
}

TEST_F(HttpFacilityTest, TheSchemeIsJudgedWhateverItsCase) {
  std::string url = server_.url("/echo");
  ASSERT_TRUE(url.starts_with("http://"));
  auto answer = fetch({{"url", "HTTP://" + url.substr(7)}});
  EXPECT_EQ(answer["ok"], true) << answer;
  // The refusal quotes the URL as the page wrote it, with its capitals kept.
  EXPECT_EQ(failure("http.fetch", {{"url", "FILE:///etc/passwd"}}),
            "url not allowed on the configured scope: FILE:///etc/passwd");
}

class CookieFile : public ::testing::Test {
protected:
  void SetUp() override {
    orlune::GCharPtr dir(g_dir_make_tmp("orlune-cookies-XXXXXX", nullptr));
    root_ = dir.get();
    // Only the root directory exists so far; cache/app is missing on purpose, so a store has to
    // create it when saving.
    path_ = root_ + "/cache/app/.cookies";
  }

  static std::vector<std::string> names(SoupCookieJar *jar) {
    std::vector<std::string> found;
    GSList *cookies = soup_cookie_jar_all_cookies(jar);
    for (GSList *item = cookies; item != nullptr; item = item->next) {
      found.emplace_back(soup_cookie_get_name(static_cast<SoupCookie *>(item->data)));
    }
    // The jar hands out copies of its cookies, so both the list and the cookies in it are freed
    // here.
    g_slist_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    return found;
  }

  void write(const std::string &contents) {
    orlune::GCharPtr dir(g_path_get_dirname(path_.c_str()));
    g_mkdir_with_parents(dir.get(), 0700);
    // The size is passed explicitly so that contents with zero bytes are written in full.
    ASSERT_TRUE(g_file_set_contents(path_.c_str(), contents.data(),
                                    static_cast<gssize>(contents.size()), nullptr));
  }

  std::string root_;
  std::string path_;
};

TEST_F(CookieFile, WrittenAtomicallyForTheOwnerOnlyAndReadBack) {
  {
    // Nothing calls save() here: the file must exist once the scope has ended and the store is
    // destroyed.
    orlune::facilities::CookieStore store(path_);
    auto *uri = g_uri_parse("https://api.example.com/", G_URI_FLAGS_NONE, nullptr);
    // Of the three cookies only this one may reach the file. Max-Age=0 expires at once, and a
    // cookie without a lifetime belongs to the session.
    soup_cookie_jar_set_cookie(store.jar(), uri, "kept=1; Max-Age=600; Secure; SameSite=Strict");
    soup_cookie_jar_set_cookie(store.jar(), uri, "gone=1; Max-Age=0");
    soup_cookie_jar_set_cookie(store.jar(), uri, "session=1");
    g_uri_unref(uri);
  }
  struct stat info {};
  ASSERT_EQ(g_stat(path_.c_str(), &info), 0);
  // The mask keeps the permission bits: read and write for the owner, nothing for group or others.
  // The directory below needs the execute bit as well to be entered, hence 0700.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  ASSERT_EQ(g_stat((root_ + "/cache/app").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700);
  GDir *dir = g_dir_open((root_ + "/cache/app").c_str(), 0, nullptr);
  std::vector<std::string> entries;
  for (const char *name = g_dir_read_name(dir); name != nullptr; name = g_dir_read_name(dir)) {
    entries.emplace_back(name);
  }
  g_dir_close(dir);
  EXPECT_EQ(entries, std::vector<std::string>{".cookies"}) << "no temporary file left behind";

  orlune::facilities::CookieStore reopened(path_);
  GSList *cookies = soup_cookie_jar_all_cookies(reopened.jar());
  ASSERT_EQ(g_slist_length(cookies), 1U);
  auto *cookie = static_cast<SoupCookie *>(cookies->data);
  EXPECT_STREQ(soup_cookie_get_name(cookie), "kept");
  // The cookie named no Domain, so it must come back tied to the exact host, without a leading dot
  // that would extend it to subdomains.
  EXPECT_STREQ(soup_cookie_get_domain(cookie), "api.example.com");
  EXPECT_TRUE(soup_cookie_get_secure(cookie));
  EXPECT_EQ(soup_cookie_get_same_site_policy(cookie), SOUP_SAME_SITE_POLICY_STRICT);
  g_slist_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

// Saving where nothing can be written fails quietly: the error comes back as a value and
// nothing reaches standard error, at the save itself or at exit.
TEST_F(CookieFile, AFailedSaveWritesNothingToStandardError) {
  // Two saves that fail at different steps: in one a regular file stands where a directory is
  // needed, in the other the target path is itself a directory. Neither depends on permission
  // bits, so both fail for root as well.
  std::string blocker = root_ + "/cache/blocker";
  std::string inside_a_file = blocker + "/app/.cookies";
  std::string a_directory = root_ + "/cache/app/.cookies-dir";
  g_mkdir_with_parents(root_.c_str(), 0700);
  g_mkdir_with_parents((root_ + "/cache").c_str(), 0700);
  ASSERT_TRUE(g_file_set_contents(blocker.c_str(), "", 0, nullptr));
  g_mkdir_with_parents(a_directory.c_str(), 0700);

  std::string captured = root_ + "/stderr.txt";
  // Flushed before the switch so that text buffered earlier does not land in the capture file.
  fflush(stderr);
  int saved_stderr = dup(STDERR_FILENO);
  int capture = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(capture, 0);
  // Redirecting the descriptor, and not just the C stream, also catches libraries that write to it
  // directly.
  dup2(capture, STDERR_FILENO);
  close(capture);
  std::vector<std::string> errors;
  for (const auto &path : {inside_a_file, a_directory}) {
    // The store lives inside the loop body, so its destructor runs while standard error is still
    // captured.
    orlune::facilities::CookieStore store(path);
    auto *uri = g_uri_parse("https://api.example.com/", G_URI_FLAGS_NONE, nullptr);
    soup_cookie_jar_set_cookie(store.jar(), uri, "kept=1; Max-Age=600");
    g_uri_unref(uri);
    // Runs whatever the cookie change has queued on the main loop, without blocking, so that its
    // output is captured too.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    auto saved = store.save();
    errors.push_back(saved ? std::string("saved") : saved.error());
  }
  // Flushed before restoring, otherwise buffered output would escape the capture and go to the
  // real standard error.
  fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);

  EXPECT_TRUE(errors[0].starts_with("cannot create " + blocker + "/app for the cookie file: "))
      << errors[0];
  EXPECT_TRUE(errors[1].starts_with("cannot write the cookie file: ")) << errors[1];
  std::ifstream written(captured);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "");
}

TEST_F(CookieFile, CorruptOrMissingFileMeansAnEmptyJar) {
  const std::string far_future = "4102444800"; // 2100-01-01
  // The later rows are tab-separated lines that each spoil one thing: an expiry that is not a
  // number, one of 1000 seconds after the start of 1970 and so long past, an unknown SameSite
  // word, and a path without a leading slash.
  const std::pair<const char *, std::string> cases[] = {
      {"missing", ""},
      {"binary", std::string("\x00\xff\x01\tgarbage\t\x80\n\x7f", 14)},
      {"wrong fields", "a.example\tFALSE\t/\tFALSE\n\t\t\t\t\t\t\t\t\t\n"},
      {"bad expiry", "a.example\tFALSE\t/\tFALSE\tsoon\tname\tvalue\n"},
      {"expired", "a.example\tFALSE\t/\tFALSE\t1000\tname\tvalue\n"},
      {"bad SameSite", "a.example\tFALSE\t/\tFALSE\t" + far_future + "\tname\tvalue\tSome\n"},
      {"relative path", "a.example\tFALSE\tx\tFALSE\t" + far_future + "\tname\tvalue\n"},
  };
  for (const auto &[what, contents] : cases) {
    // Each case starts without a file, so neither the previous contents nor anything its store
    // wrote can influence the next one.
    g_remove(path_.c_str());
    if (std::string(what) != "missing") {
      write(contents);
    }
    orlune::facilities::CookieStore store(path_);
    EXPECT_TRUE(names(store.jar()).empty()) << what;
  }

  // The #HttpOnly_ prefix starts like a comment but marks a real cookie line, so skipping all
  // lines that begin with # would lose it. The CRLF endings must not spoil the last field, Lax.
  write("# comment\n\ngarbage line\r\n#HttpOnly_a.example\tFALSE\t/\tFALSE\t" + far_future +
        "\tgood\tvalue\tLax\r\n");
  orlune::facilities::CookieStore store(path_);
  EXPECT_EQ(names(store.jar()), std::vector<std::string>{"good"}) << "good lines among bad";
}

} // namespace
