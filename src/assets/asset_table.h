// The compiled-in table of the web client's files: Brotli data keyed by export path,
// plus the script hash list and the per-page inline-script hash table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orlune::assets {

struct AssetRecord {
  std::string_view key;
  std::size_t offset;
  std::size_t length;
};

struct PageHashes {
  std::string_view key;
  std::span<const std::string_view> hashes;
};

class AssetTable {
public:
  // `records` must be sorted by key; offsets point into `blob`.
  AssetTable(std::span<const AssetRecord> records, const unsigned char *blob,
             std::span<const std::string_view> script_hashes, std::span<const PageHashes> pages);

  // The compressed bytes stored under `key`, if any.
  [[nodiscard]] std::optional<std::span<const std::uint8_t>> find(std::string_view key) const;
  [[nodiscard]] std::span<const std::string_view> script_hashes() const { return script_hashes_; }
  // The inline-script hash sources of one page (empty for pages without an entry).
  [[nodiscard]] std::span<const std::string_view> page_hashes(std::string_view key) const;
  [[nodiscard]] std::vector<std::string_view> keys() const;
  [[nodiscard]] std::size_t page_count() const;

private:
  std::span<const AssetRecord> records_;
  const unsigned char *blob_;
  std::span<const std::string_view> script_hashes_;
  std::span<const PageHashes> pages_;
};

// The table of this build, linked in by the asset generator.
const AssetTable &embedded_asset_table();

} // namespace orlune::assets
