/*
 * Checks the headers a page supplies and completes them for sending. `http_header_error` is meant
 * to pass a list before `outgoing_http_headers` extends it, since the latter checks nothing
 * itself. Names are compared without regard to case throughout, and the order of the headers that
 * stay is kept.
 */
#include "http_headers.h"

#include <algorithm>
#include <cctype>

namespace orlune::facilities {

namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool has_header(const HttpHeaderList &headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const HttpHeader &header) { return http_header_named(header, name); });
}

void remove_headers(HttpHeaderList &headers, std::string_view name) {
  std::erase_if(headers, [&](const HttpHeader &header) { return http_header_named(header, name); });
}

} // namespace

// `X-Id` is a token; an empty text, `X Id` and `X:` are not, so a name cannot contain the
// separator that ends it.
bool is_http_token(std::string_view text) {
  constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           kSymbols.find(c) != std::string_view::npos;
  });
}

bool http_header_named(const HttpHeader &header, std::string_view name) {
  return iequals(header.first, name);
}

std::optional<std::string> http_header_error(const HttpHeaderList &headers) {
  for (const auto &[name, value] : headers) {
    if (!is_http_token(name)) {
      return "invalid header name: " + name;
    }
    // The explicit length of 3 keeps the NUL in the search set; built from the literal alone, the
    // view would stop at it and hold only CR and LF.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return "invalid value for header " + name;
    }
  }
  return std::nullopt;
}

HttpHeaderList outgoing_http_headers(HttpHeaderList given, std::string_view page_origin,
                                     std::string_view user_agent) {
  HttpHeaderList headers = std::move(given);
  // One empty Origin is enough to remove all Origin headers, including one that has a value.
  bool origin_removed = std::any_of(headers.begin(), headers.end(), [](const HttpHeader &header) {
    return http_header_named(header, "Origin") && header.second.empty();
  });
  if (origin_removed) {
    remove_headers(headers, "Origin");
  } else if (!has_header(headers, "Origin")) {
    headers.emplace_back("Origin", page_origin);
  }
  if (!has_header(headers, "User-Agent")) {
    headers.emplace_back("User-Agent", user_agent);
  }
  if (has_header(headers, "Range")) {
    remove_headers(headers, "Accept-Encoding");
    headers.emplace_back("Accept-Encoding", "identity");
  }
  return headers;
}

} // namespace orlune::facilities
