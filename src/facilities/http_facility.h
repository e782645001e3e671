// "http.*": HTTP requests made on behalf of pages, with one persistent cookie jar.
#pragma once

#include "command.h"

#include <memory>
#include <string>
#include <string_view>

namespace orlune::facilities {

class HttpRequestTable;

// <user cache directory>/<identifier>/.cookies
std::string http_cookie_file(std::string_view identifier);

// A request goes through three steps: `http.fetch` checks and stores it and answers its id,
// `http.fetch_send` sends it and answers the response head with the id of its body, and
// `http.fetch_read_body` answers the body chunk by chunk (Base64), then null.
// `http.fetch_cancel` and `http.fetch_cancel_body` end a request or a body early.
//
// Connect timeout: a timer per request, started when the request is sent (and again for each
// redirection) and stopped when libsoup is about to write it, that is once a connection,
// new or reused and with its TLS handshake done, is ready. libsoup's own session "timeout"
// would also bound every read of the response, which long-lived streams cannot live with, so
// it is switched off.
//
// Redirections: libsoup follows them; each one is counted in the message's "restarted" signal,
// where the new URL is checked against the command's scope. Once the limit is reached the
// message stops following (SOUP_MESSAGE_NO_REDIRECT): with a limit of 0 the redirection
// response itself is the answer, beyond a limit above 0 the request fails with "Too many
// redirects". libsoup never follows more than 20, which is also the default.
class HttpFacility {
public:
  // `extra_ca_file`: a certificate authority trusted besides the system's (empty: none).
  explicit HttpFacility(std::string cookie_file, std::string extra_ca_file = {});
  HttpFacility(const HttpFacility &) = delete;
  HttpFacility &operator=(const HttpFacility &) = delete;
  HttpFacility(HttpFacility &&) = delete;
  HttpFacility &operator=(HttpFacility &&) = delete;
  ~HttpFacility();

  // The handlers hold the facility weakly: once it is gone they reject.
  void register_commands(CommandTable &commands);

private:
  std::shared_ptr<HttpRequestTable> table_;
};

} // namespace orlune::facilities
