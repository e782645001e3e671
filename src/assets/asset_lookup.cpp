/*
 * Finds the stored file that answers a request URL and unpacks it. resolve_asset reduces the URL
 * to a path, decodes it, and tries the candidate keys in order until one is in the table and
 * decompresses. The decoded path is returned beside the key, because a fallback key can differ
 * from what was asked.
 */
#include "asset_lookup.h"

#include <brotli/decode.h>
#include <glib.h>

#include <memory>

namespace orlune::assets {

std::string request_path(std::string_view url) {
  // The query goes first, so a "://" inside it cannot be taken for the end of the scheme.
  auto cut = url.find_first_of("?#");
  if (cut != std::string_view::npos) {
    url = url.substr(0, cut);
  }
  auto scheme_end = url.find("://");
  if (scheme_end != std::string_view::npos) {
    url = url.substr(scheme_end + 3);
    auto slash = url.find('/');
    url = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
  }
  return std::string(url);
}

std::string decoded_path(std::string_view path) {
  if (!path.empty() && path.back() == '/') {
    path.remove_suffix(1);
  }
  std::string bytes;
  bytes.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // Two characters must follow the percent sign. "%41" gives 4 * 16 + 1 = 65, the letter A,
    // while "%4" at the end or "%zz" is kept as written.
    if (path[i] == '%' && i + 2 < path.size()) {
      int high = g_ascii_xdigit_value(path[i + 1]);
      int low = g_ascii_xdigit_value(path[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += path[i];
  }
  std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), g_free);
  return valid.get();
}

std::vector<std::string> candidate_keys(std::string_view decoded) {
  std::string key;
  if (decoded.empty()) {
    key = "/index.html";
  } else {
    if (decoded.front() == '/') {
      decoded.remove_prefix(1);
    }
    key = "/" + std::string(decoded);
  }
  // For "/chat" these are "/chat", "/chat.html", "/chat/index.html" and "/index.html". The last
  // makes an unknown path open the start page.
  return {key, key + ".html", key + "/index.html", "/index.html"};
}

std::optional<std::string> decompress(std::span<const std::uint8_t> data) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!decoder) {
    return std::nullopt;
  }
  std::string out;
  const uint8_t *next_in = data.data();
  size_t available_in = data.size();
  uint8_t buffer[64 * 1024];
  for (;;) {
    uint8_t *next_out = buffer;
    size_t available_out = sizeof buffer;
    auto status = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char *>(buffer), sizeof buffer - available_out);
    if (status == BROTLI_DECODER_RESULT_SUCCESS) {
      return out;
    }
    if (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      // The buffer was full and has been appended to the output. The next round reuses it, while
      // next_in and available_in keep the place in the input.
      continue;
    }
    return std::nullopt; // error, or input ended before the stream did
  }
}

std::optional<ServedAsset> resolve_asset(const AssetTable &table, std::string_view url) {
  ServedAsset served;
  served.requested_path = decoded_path(request_path(url));
  for (auto &key : candidate_keys(served.requested_path)) {
    auto data = table.find(key);
    if (!data) {
      continue;
    }
    auto bytes = decompress(*data);
    if (!bytes) {
      continue;
    }
    served.key = std::move(key);
    served.bytes = std::move(*bytes);
    return served;
  }
  return std::nullopt;
}

} // namespace orlune::assets
