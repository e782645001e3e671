/*
 * Gives read access to the compiled-in files and script hashes. The table only views the records,
 * blob and hash lists it is given, so these must outlive it and the spans it returns.
 */
#include "asset_table.h"

#include <algorithm>

namespace orlune::assets {

AssetTable::AssetTable(std::span<const AssetRecord> records, const unsigned char *blob,
                       std::span<const std::string_view> script_hashes,
                       std::span<const PageHashes> pages)
    : records_(records), blob_(blob), script_hashes_(script_hashes), pages_(pages) {}

std::optional<std::span<const std::uint8_t>> AssetTable::find(std::string_view key) const {
  // The binary search relies on records sorted by key. It stops at the first key not below the one
  // sought: looking for "/b" among "/a" and "/c" lands on "/c", hence the equality test.
  auto it = std::lower_bound(
      records_.begin(), records_.end(), key,
      [](const AssetRecord &record, std::string_view k) { return record.key < k; });
  if (it == records_.end() || it->key != key) {
    return std::nullopt;
  }
  return std::span<const std::uint8_t>(blob_ + it->offset, it->length);
}

std::span<const std::string_view> AssetTable::page_hashes(std::string_view key) const {
  // Pages are scanned one by one, so their order does not matter.
  auto it = std::find_if(pages_.begin(), pages_.end(),
                         [&](const PageHashes &page) { return page.key == key; });
  return it == pages_.end() ? std::span<const std::string_view>{} : it->hashes;
}

std::vector<std::string_view> AssetTable::keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(records_.size());
  for (const auto &record : records_) {
    keys.push_back(record.key);
  }
  return keys;
}

std::size_t AssetTable::page_count() const {
  // Entries with an empty key are not counted as pages.
  return static_cast<std::size_t>(std::count_if(
      pages_.begin(), pages_.end(), [](const PageHashes &page) { return !page.key.empty(); }));
}

} // namespace orlune::assets
