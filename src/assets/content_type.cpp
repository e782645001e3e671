/*
 * Chooses the Content-Type of a response from the requested path and the leading bytes of the
 * file. An "svg" extension settles it at once; otherwise known binary signatures are tried, and
 * only when none fits does the extension table decide. A PNG stored as "notes.txt" is therefore
 * served as image/png. The functions share no state and look only at their arguments.
 */
#include "content_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace orlune::assets {

namespace {

// Searches for the dot after the last slash only, so "a.b/readme" gives an empty string, while
// "x/Logo.PNG" gives "png". A name that ends in a dot gives an empty string too.
std::string extension_of(std::string_view path) {
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    return {};
  }
  std::string ext(name.substr(dot + 1));
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter for bytes above 0x7F.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool starts_with(std::string_view bytes, std::string_view magic, size_t at = 0) {
  // The length test must come first: substr throws when `at` lies past the end. Matching "WEBP" at
  // 8 needs at least 12 bytes.
  return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
}

std::optional<std::string_view> sniff(std::string_view bytes) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the leading NUL; a plain literal would become an empty view, which matches
  // any input.
  if (starts_with(bytes, "\0asm"sv)) {
    return "application/wasm";
  }
  if (starts_with(bytes, "wOF2") || starts_with(bytes, "wOFF")) {
    return "application/font-woff";
  }
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) {
    return "image/png";
  }
  if (starts_with(bytes, "\xFF\xD8\xFF")) {
    return "image/jpeg";
  }
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) {
    return "image/gif";
  }
  // RIFF is a container shared with other formats such as WAV, so the tag after the four size
  // bytes has to match as well.
  if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8)) {
    return "image/webp";
  }
  if (starts_with(bytes, "\0\0\1\0"sv)) {
    return "image/x-icon";
  }
  if (starts_with(bytes, "%PDF-")) {
    return "application/pdf";
  }
  return std::nullopt;
}

std::string_view by_extension(std::string_view ext) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
      {"html", "text/html"},
      {"htm", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"txt", "text/plain"},
      {"json", "application/json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"wasm", "application/wasm"},
      {"woff", "application/font-woff"},
      {"woff2", "application/font-woff"},
      {"map", "application/json"},
  }};
  auto it = std::find_if(kTypes.begin(), kTypes.end(),
                         [&](const auto &entry) { return entry.first == ext; });
  // An empty extension lands here too, so a route like "/settings" is typed as a page.
  return it == kTypes.end() ? std::string_view("text/html") : it->second;
}

} // namespace

std::string content_type(std::string_view requested_path, std::string_view bytes) {
  auto ext = extension_of(requested_path);
  if (ext == "svg") {
    return "image/svg+xml";
  }
  if (auto sniffed = sniff(bytes)) {
    return std::string(*sniffed);
  }
  return std::string(by_extension(ext));
}

} // namespace orlune::assets
