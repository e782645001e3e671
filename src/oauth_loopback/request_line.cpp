#include "request_line.h"

#include "completion_page.h"

#include <cctype>
#include <vector>

namespace orlune::oauth_loopback {

namespace {

std::vector<std::string_view> split_whitespace(std::string_view line) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) != 0) {
      ++i;
    }
    size_t start = i;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0) {
      ++i;
    }
    if (i > start) {
      pieces.push_back(line.substr(start, i - start));
    }
  }
  return pieces;
}

} // namespace

Judgement judge_request_line(std::string_view line, std::string_view expected_path) {
  auto pieces = split_whitespace(line);
  if (pieces.size() < 2) {
    return {Verdict::BadRequest, {}};
  }
  std::string_view target = pieces[1];
  if (target.find("code=") == std::string_view::npos &&
      target.find("error=") == std::string_view::npos) {
    return {Verdict::NotFound, {}};
  }
  if (!expected_path.empty()) {
    std::string_view path = target.substr(0, target.find('?'));
    bool matches =
        path == expected_path || (path.size() > expected_path.size() &&
                                  path.substr(0, expected_path.size()) == expected_path &&
                                  path[expected_path.size()] == '/');
    if (!matches) {
      return {Verdict::NotFound, {}};
    }
  }
  return {Verdict::Accepted, std::string(target)};
}

std::string accepted_response() {
  std::string_view page = completion_page();
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + std::string(page);
}

} // namespace orlune::oauth_loopback
