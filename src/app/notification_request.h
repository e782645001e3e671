// What a page asks of a desktop notification, checked before anything reaches the desktop:
// a short id of its own choosing, a title and body of bounded length, and the in-app route the
// notification opens when it is clicked.
#pragma once

#include "util/result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace orlune::app {

inline constexpr size_t kMaxNotificationIdBytes = 64;
inline constexpr size_t kMaxNotificationTitleChars = 200;
inline constexpr size_t kMaxNotificationBodyChars = 1000;
inline constexpr size_t kMaxNotificationRouteBytes = 1024;

struct NotificationRequest {
  std::string id;
  std::string title;
  std::string body;
  std::string route;
};

// `id`: 1 to 64 of the characters A-Z, a-z, 0-9, ".", "_", "-", ":".
Result<std::string> check_notification_id(const std::string &id);

// A route of this application's own pages: a path that starts with one "/" (so no scheme and no
// other host), made only of the characters a URL path, query and fragment may hold, with
// well-formed percent escapes, no ".." segment and at most 1024 bytes.
Result<std::string> check_notification_route(const std::string &route);

// Reads {id, title, body?, route} whose types the router has already checked. The title holds
// 1 to 200 characters, the body up to 1000; both are UTF-8 without control characters other
// than line breaks and tabs (in the body).
Result<NotificationRequest> read_notification_request(const nlohmann::json &args);

} // namespace orlune::app
