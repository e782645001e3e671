/*
 * Checks the four texts of a notification and gathers them into one request.
 * read_notification_request takes them in the order id, title, body, route and stops at the first
 * that fails, so the page learns of one problem at a time. The checks change nothing: a text that
 * passes comes back exactly as it was given.
 */
#include "notification_request.h"

#include <glib.h>

#include <algorithm>
#include <string_view>

namespace orlune::app {

namespace {

bool is_id_char(char c) {
  return g_ascii_isalnum(c) || c == '.' || c == '_' || c == '-' || c == ':';
}

// Unreserved and sub-delimiter characters, ":" and "@" (a path segment), "/", "?" and "#".
bool is_route_char(char c) {
  static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?#%";
  return g_ascii_isalnum(c) || kAllowed.find(c) != std::string_view::npos;
}

// Compares whole segments, so "/a..b" passes. For "/a/.." the segments are "", "a" and "..", and
// the last one matches.
bool has_dot_dot_segment(std::string_view path) {
  size_t start = 0;
  // start may equal the size, which is the empty segment after a trailing "/"; the next step moves
  // it past the end and stops the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    if (path.substr(start, end - start) == "..") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Line breaks and tabs are allowed only where `multiline` says so.
Result<std::string> check_text(std::string_view name, const std::string &text, size_t max_chars,
                               bool multiline) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return Error{"Invalid notification " + std::string(name) + ": it is not valid UTF-8"};
  }
  // Counts characters, not bytes: "é" is two bytes and counts as 1. g_utf8_strlen expects valid
  // UTF-8, so the check above has to come first.
  auto length = static_cast<size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  if (length > max_chars) {
    return Error{"Invalid notification " + std::string(name) + ": " + std::to_string(length) +
                 " characters, more than the limit of " + std::to_string(max_chars)};
  }
  // Going byte by byte is enough, because the bytes of a multi-byte UTF-8 character are all 0x80
  // or above.
  bool control = std::any_of(text.begin(), text.end(), [multiline](char c) {
    auto byte = static_cast<unsigned char>(c);
    bool allowed_space = multiline && (c == '\n' || c == '\t');
    return (byte < 0x20 || byte == 0x7f) && !allowed_space;
  });
  if (control) {
    return Error{"Invalid notification " + std::string(name) + ": it contains a control character"};
  }
  return text;
}

} // namespace

Result<std::string> check_notification_id(const std::string &id) {
  if (id.empty() || id.size() > kMaxNotificationIdBytes ||
      !std::all_of(id.begin(), id.end(), is_id_char)) {
    return Error{"Invalid notification id: expected 1 to " +
                 std::to_string(kMaxNotificationIdBytes) +
                 " letters, digits or the characters . _ - :"};
  }
  return id;
}

Result<std::string> check_notification_route(const std::string &route) {
  auto refuse = [&route](const std::string &why) {
    // Quotes at most the first 80 bytes, which keeps the message short for a very long route.
    return Error{"Invalid notification route " + std::string(route.substr(0, 80)) + ": " + why};
  };
  if (route.size() > kMaxNotificationRouteBytes) {
    return refuse("longer than " + std::to_string(kMaxNotificationRouteBytes) + " bytes");
  }
  // A URL that starts with "//" names another host, so a second slash is refused.
  if (route.empty() || route.front() != '/' || route.starts_with("//")) {
    return refuse("expected a path of this application that starts with one /");
  }
  for (size_t i = 0; i < route.size(); ++i) {
    char c = route[i];
    if (!is_route_char(c)) {
      return refuse("it contains a character a route cannot hold");
    }
    // Both digits must lie inside the text. In "/a%4" the "%" is at 2 and the size is 4, so 2 + 2
    // >= 4 refuses it before route[4] is read; "/a%41" has size 5 and passes.
    if (c == '%' && (i + 2 >= route.size() || !g_ascii_isxdigit(route[i + 1]) ||
                     !g_ascii_isxdigit(route[i + 2]))) {
      return refuse("it contains a malformed percent escape");
    }
  }
  std::string_view path(route);
  // Dots after "?" or "#" do not move through the path, so "/a?x=/../b" is accepted.
  path = path.substr(0, path.find_first_of("?#"));
  if (has_dot_dot_segment(path)) {
    return refuse("it contains a .. segment");
  }
  return route;
}

Result<NotificationRequest> read_notification_request(const nlohmann::json &args) {
  // A missing argument reads as empty text. The checks of id, title and route refuse that, which
  // leaves body as the one optional field.
  auto text_of = [&args](const char *name) {
    auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string{};
  };
  auto id = check_notification_id(text_of("id"));
  if (!id) {
    return Error{id.error()};
  }
  auto title = check_text("title", text_of("title"), kMaxNotificationTitleChars, false);
  if (!title) {
    return Error{title.error()};
  }
  // A title made only of spaces counts as empty too.
  if (title.value().find_first_not_of(' ') == std::string::npos) {
    return Error{"Invalid notification title: it is empty"};
  }
  auto body = check_text("body", text_of("body"), kMaxNotificationBodyChars, true);
  if (!body) {
    return Error{body.error()};
  }
  auto route = check_notification_route(text_of("route"));
  if (!route) {
    return Error{route.error()};
  }
  return NotificationRequest{.id = std::move(id).value(),
                             .title = std::move(title).value(),
                             .body = std::move(body).value(),
                             .route = std::move(route).value()};
}

} // namespace orlune::app
