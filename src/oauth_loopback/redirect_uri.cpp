/*
 * Validates a redirect URI and reduces it to the host, port, origin and path of a LoopbackTarget.
 * The text is trimmed, parsed by GLib and then checked step by step, the first failed check
 * deciding the error.
 */
#include "redirect_uri.h"

#include "util/gobject_ptr.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace orlune::oauth_loopback {

namespace {

std::string trim(const std::string &text) {
  auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), is_space);
  auto end = std::find_if_not(text.rbegin(), text.rend(), is_space).base();
  // For blank text the forward search stops at the end and the backward one at the start, so the
  // comparison fails and the result is empty instead of an inverted range.
  return begin < end ? std::string(begin, end) : std::string{};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

Result<LoopbackTarget> check_redirect_uri(const std::string &redirect_uri) {
  std::string text = trim(redirect_uri);
  GErrorSlot error;
  // Scheme normalisation drops a port equal to the scheme's default (80 for http). The path stays
  // percent-encoded, as a browser sends it in the request line.
  GUriPtr uri(g_uri_parse(
      text.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_SCHEME_NORMALIZE | G_URI_FLAGS_ENCODED_PATH),
      error.out()));
  if (!uri) {
    return Error{"AUTH_REDIRECT_URL: " + error.message()};
  }
  if (lower(g_uri_get_scheme(uri.get())) != "http") {
    return Error{"Для loopback нужен http://127.0.0.1:PORT/... или http://localhost:PORT/..."};
  }
  const char *raw_host = g_uri_get_host(uri.get());
  if (raw_host == nullptr || *raw_host == '\0') {
    return Error{"В redirect нужен host"};
  }
  std::string host = lower(raw_host);
  if (host != "localhost" && host != "127.0.0.1") {
    return Error{"Loopback OAuth: только localhost или 127.0.0.1"};
  }
  int port = g_uri_get_port(uri.get());
  // GLib gives -1 for a missing port, and normalisation makes an explicit :80 look the same, so
  // both are refused here.
  if (port <= 0 || port == 80) {
    return Error{"Укажите порт, например http://localhost:8877/callback"};
  }
  std::string path = g_uri_get_path(uri.get());
  // "/callback//" becomes "/callback" and "/" becomes empty, which judge_request_line takes as no
  // restriction on the path.
  while (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  return LoopbackTarget{host, port, "http://" + host + ":" + std::to_string(port), path};
}

} // namespace orlune::oauth_loopback
