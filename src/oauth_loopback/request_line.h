// Judging the first line of a request that reached the loopback listener.
#pragma once

#include <string>
#include <string_view>

namespace orlune::oauth_loopback {

enum class Verdict { BadRequest, NotFound, Accepted };

struct Judgement {
  Verdict verdict;
  std::string target; // the request target as received, when accepted
};

// `line` is the request line (its line feed may be included); `expected_path` is percent-encoded.
// Paths are compared in their canonical spelling (see canonical_path), so "/call%7eback" matches
// "/call~back" but "/call%2Fback" never matches "/call/back".
Judgement judge_request_line(std::string_view line, std::string_view expected_path);

// The canonical spelling of a percent-encoded path: an escaped unreserved character (letter,
// digit, "-", ".", "_", "~") is written as itself, other escapes in upper case, and a byte that a
// path cannot hold as it is (a blank, a quote, a byte beyond ASCII, a "%" that starts no escape,
// ...) is escaped. Spellings browsers send for one address agree; reserved characters and their
// escapes stay apart.
std::string canonical_path(std::string_view path);

inline constexpr std::string_view kBadRequestResponse = "HTTP/1.1 400\r\nConnection: close\r\n\r\n";
inline constexpr std::string_view kNotFoundResponse = "HTTP/1.1 404\r\nConnection: close\r\n\r\n";

// The 200 answer: headers and the completion page.
std::string accepted_response();

} // namespace orlune::oauth_loopback
