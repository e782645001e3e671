/*
 * Decides from a request's first line whether it carries the sign-in result, and builds the
 * success answer. judge_request_line splits the line at blanks, looks for a result parameter and
 * then compares paths, passing both sides through canonical_path first so that equivalent
 * spellings compare equal.
 */
#include "request_line.h"

#include "completion_page.h"

#include <glib.h>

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

bool is_unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Characters a path may hold as they are: unreserved ones, the sub-delimiters, ":", "@" and "/".
bool is_path_char(unsigned char c) {
  return is_unreserved(c) ||
         std::string_view("!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

void append_escape(std::string &out, unsigned char byte) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0f];
}

} // namespace

std::string canonical_path(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    // i + 2 must be a valid index, so a "%" without two hex digits after it falls through to the
    // next branch and becomes "%25".
    if (c == '%' && i + 2 < path.size() && g_ascii_xdigit_value(path[i + 1]) >= 0 &&
        g_ascii_xdigit_value(path[i + 2]) >= 0) {
      auto byte = static_cast<unsigned char>(g_ascii_xdigit_value(path[i + 1]) * 16 +
                                             g_ascii_xdigit_value(path[i + 2]));
      // "%7e" is 7 * 16 + 14 = 126, "~", and is written plainly; "%2f" is 47, "/", and stays an
      // escape as "%2F", so it cannot pass for a path separator.
      if (is_unreserved(byte)) {
        out += static_cast<char>(byte);
      } else {
        append_escape(out, byte);
      }
      i += 2;
    } else if (!is_path_char(c)) {
      append_escape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Judgement judge_request_line(std::string_view line, std::string_view expected_path) {
  auto pieces = split_whitespace(line);
  if (pieces.size() < 2) {
    return {Verdict::BadRequest, {}};
  }
  std::string_view target = pieces[1];
  // Either name may stand anywhere in the target; a request with neither, such as a browser's icon
  // fetch, is NotFound whatever its path.
  if (target.find("code=") == std::string_view::npos &&
      target.find("error=") == std::string_view::npos) {
    return {Verdict::NotFound, {}};
  }
  if (!expected_path.empty()) {
    std::string path = canonical_path(target.substr(0, target.find('?')));
    std::string expected = canonical_path(expected_path);
    // With "/callback" expected, "/callback" and "/callback/x" match but "/callbackx" does not,
    // since the character after the prefix must be "/". The size test comes first to keep that
    // index in range.
    bool matches = path == expected || (path.size() > expected.size() &&
                                        path.starts_with(expected) && path[expected.size()] == '/');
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
