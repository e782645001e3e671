// Time to answer the largest HTML page and the largest script from the asset table,
// decompression and policy composition included. Prints medians in microseconds.
#include "assets/asset_lookup.h"
#include "assets/asset_response.h"
#include "config/app_config.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace orlune::assets;

namespace {

// Picks the key with the largest decompressed size, not the largest stored size. On a tie the
// earlier key stays, and the result is empty when no matching asset has content.
std::string largest(const AssetTable &table, std::string_view suffix) {
  std::string best;
  size_t best_size = 0;
  for (auto key : table.keys()) {
    if (key.size() < suffix.size() || key.substr(key.size() - suffix.size()) != suffix) {
      continue;
    }
    auto size = decompress(*table.find(key))->size();
    if (size > best_size) {
      best_size = size;
      best = std::string(key);
    }
  }
  return best;
}

// Gives -1 as soon as one request yields no response or an empty body, so a failure cannot pass
// for a fast result.
double median_us(const AssetTable &table, const std::string &key) {
  // Built once, outside the timed part; only the respond call lies between the two clock readings.
  const ServingPolicy serving{orlune::config::app_config().content_security_policy,
                              orlune::config::kAssetOrigin};
  std::string url = "orlune-app://localhost" + key;
  std::vector<double> samples;
  for (int i = 0; i < 201; ++i) {
    auto start = std::chrono::steady_clock::now();
    auto response = respond(table, serving, url);
    auto end = std::chrono::steady_clock::now();
    if (!response || response->body.empty()) {
      return -1;
    }
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // With 201 samples, index 100 has 100 on either side; nth_element puts just that one in its
  // sorted place.
  std::nth_element(samples.begin(), samples.begin() + 100, samples.end());
  return samples[100];
}

} // namespace

int main() {
  const auto &table = embedded_asset_table();
  for (auto suffix : {".html", ".js"}) {
    auto key = largest(table, suffix);
    auto size = decompress(*table.find(key))->size();
    std::printf("serve %-40s %8zu bytes  median %8.1f us\n", key.c_str(), size,
                median_us(table, key));
  }
  return 0;
}
