#include "base64.h"

#include <algorithm>

namespace orlune {

namespace {

size_t padding_of(std::string_view text) {
  return text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
}

bool in_alphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

} // namespace

bool is_standard_base64(std::string_view text) {
  if (text.size() % 4 != 0) {
    return false;
  }
  auto body = text.substr(0, text.size() - padding_of(text));
  return std::all_of(body.begin(), body.end(), in_alphabet);
}

size_t base64_decoded_size(std::string_view text) {
  // Rounded up, so that a text of the wrong length never counts fewer bytes than its padding.
  return (text.size() + 3) / 4 * 3 - padding_of(text);
}

} // namespace orlune
