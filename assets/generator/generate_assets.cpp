// Build step: turns the web client's static export into the shell's asset table.
//
//   generate_assets <export-dir> <out-dir> <accessor-name>
//
// Writes <out-dir>/assets.bin (Brotli data of every file, identical files stored once),
// <out-dir>/asset_blob.S (links the blob in with .incbin) and <out-dir>/asset_index.cpp
// (sorted key index, script hash list, page hash table, and `const AssetTable &<accessor>()`).
#include "html_scan.h"

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using orlune::assetgen::inline_scripts;
using orlune::assetgen::kStyleNoncePlaceholder;
using orlune::assetgen::with_style_nonces;

namespace {

std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void write_file(const fs::path &path, std::string_view data) {
  // Written beside and renamed, so an interrupted build never leaves half a file behind.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
      throw std::runtime_error("cannot write " + temp.string());
    }
  }
  fs::rename(temp, path);
}

std::string hash_source(std::string_view text) {
  GChecksum *checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar *>(text.data()),
                    static_cast<gssize>(text.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar *base64 = g_base64_encode(digest, length);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

std::string compress(std::string_view data) {
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) {
    size = data.size() + 1024;
  }
  std::string out(size, '\0');
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            data.size(), reinterpret_cast<const uint8_t *>(data.data()), &size,
                            reinterpret_cast<uint8_t *>(out.data())) == BROTLI_FALSE) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string cpp_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f || c == '?') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct Entry {
  std::string key;
  size_t offset;
  size_t length;
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: generate_assets <export-dir> <out-dir> <accessor-name>\n";
    return 2;
  }
  try {
    fs::path export_dir = argv[1];
    fs::path out_dir = argv[2];
    std::string accessor = argv[3];
    fs::create_directories(out_dir);

    std::vector<fs::path> files;
    for (const auto &item : fs::recursive_directory_iterator(export_dir)) {
      if (item.is_regular_file()) {
        files.push_back(item.path());
      }
    }
    std::string blob;
    std::map<std::string, std::pair<size_t, size_t>> stored; // raw bytes -> blob span
    std::vector<Entry> entries;
    std::vector<std::string> script_hashes;
    std::map<std::string, std::vector<std::string>> page_hashes;

    for (const auto &file : files) {
      std::string key = "/" + fs::relative(file, export_dir).generic_string();
      std::string data = read_file(file);
      if (ends_with(key, ".html")) {
        data = with_style_nonces(data, kStyleNoncePlaceholder);
        auto &hashes = page_hashes[key];
        for (const auto &script : inline_scripts(data)) {
          hashes.push_back(hash_source(script));
        }
      } else if (ends_with(key, ".js") || ends_with(key, ".mjs")) {
        script_hashes.push_back(hash_source(data));
      }
      auto found = stored.find(data);
      if (found == stored.end()) {
        std::string compressed = compress(data);
        found = stored.emplace(data, std::make_pair(blob.size(), compressed.size())).first;
        blob += compressed;
      }
      entries.push_back({key, found->second.first, found->second.second});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.key < b.key; });
    std::sort(script_hashes.begin(), script_hashes.end());

    fs::path blob_path = fs::absolute(out_dir / "assets.bin");
    write_file(blob_path, blob);

    std::string symbol = "orlune_blob_" + accessor;
    std::ostringstream assembly;
    assembly << "    .section .rodata\n    .global " << symbol << "\n    .type " << symbol
             << ", @object\n    .balign 16\n"
             << symbol << ":\n    .incbin \"" << blob_path.string() << "\"\n    .byte 0\n"
             << "    .size " << symbol << ", . - " << symbol << "\n"
             << "    .section .note.GNU-stack,\"\",@progbits\n";
    write_file(out_dir / "asset_blob.S", assembly.str());

    std::ostringstream index;
    index << "// Generated by generate_assets from the web client's export. Do not edit.\n"
          << "#include \"assets/asset_table.h\"\n\n"
          << "extern \"C\" const unsigned char " << symbol << "[];\n\n"
          << "namespace {\n\nusing orlune::assets::AssetRecord;\n"
          << "using orlune::assets::PageHashes;\n\n"
          << "constexpr AssetRecord kRecords[] = {\n";
    for (const auto &entry : entries) {
      index << "    {" << cpp_string(entry.key) << ", " << entry.offset << ", " << entry.length
            << "},\n";
    }
    index << "};\n\n";
    auto emit_list = [&](const std::string &name, const std::vector<std::string> &items) {
      if (items.empty()) {
        return;
      }
      index << "constexpr std::string_view " << name << "[] = {\n";
      for (const auto &item : items) {
        index << "    " << cpp_string(item) << ",\n";
      }
      index << "};\n";
    };
    emit_list("kScriptHashes", script_hashes);
    int page_number = 0;
    std::vector<std::pair<std::string, std::string>> page_lists; // key -> array name or ""
    for (const auto &[key, hashes] : page_hashes) {
      std::string name = hashes.empty() ? "" : "kPage" + std::to_string(page_number++);
      emit_list(name, hashes);
      page_lists.emplace_back(key, name);
    }
    index << "constexpr PageHashes kPages[] = {\n";
    for (const auto &[key, name] : page_lists) {
      index << "    {" << cpp_string(key) << ", " << (name.empty() ? "{}" : "{" + name + "}")
            << "},\n";
    }
    if (page_lists.empty()) {
      index << "    {\"\", {}},\n";
    }
    index << "};\n\n} // namespace\n\n"
          << "namespace orlune::assets {\n\n"
          << "const AssetTable &" << accessor << "() {\n"
          << "  static const AssetTable table(kRecords, " << symbol << ", "
          << (script_hashes.empty() ? "{}" : "kScriptHashes") << ", "
          << (page_lists.empty() ? "{}" : "kPages") << ");\n"
          << "  return table;\n}\n\n} // namespace orlune::assets\n";
    write_file(out_dir / "asset_index.cpp", index.str());

    std::cout << "asset table: " << entries.size() << " entries, " << blob.size()
              << " compressed bytes, " << script_hashes.size() << " script hashes, "
              << page_hashes.size() << " pages\n";
    return 0;
  } catch (const std::exception &error) {
    std::cerr << "generate_assets: " << error.what() << "\n";
    return 1;
  }
}
