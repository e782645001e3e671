// Checks of the sign-in redirect URI and what the listener derives from it.
#pragma once

#include "util/result.h"

#include <string>

namespace orlune::oauth_loopback {

struct LoopbackTarget {
  std::string host; // "localhost" or "127.0.0.1"
  int port = 0;
  std::string origin; // "http://" + host + ":" + port
  // The URI's path, percent-encoded, without trailing "/"; may be empty.
  std::string expected_path;
};

// Everything but the bind, in order: absolute URL, http, a host, a loopback host, an
// explicit port. Errors are the texts the sign-in page shows.
Result<LoopbackTarget> check_redirect_uri(const std::string &redirect_uri);

} // namespace orlune::oauth_loopback
