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

// `line` is the request line (its line feed may be included).
Judgement judge_request_line(std::string_view line, std::string_view expected_path);

inline constexpr std::string_view kBadRequestResponse = "HTTP/1.1 400\r\nConnection: close\r\n\r\n";
inline constexpr std::string_view kNotFoundResponse = "HTTP/1.1 404\r\nConnection: close\r\n\r\n";

// The 200 answer: headers and the completion page.
std::string accepted_response();

} // namespace orlune::oauth_loopback
