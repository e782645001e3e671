// Files the user dropped on the chat input or pasted into it. The page already holds their bytes
// and hands them over; the shell keeps them under fresh names in a private folder of the app
// data folder and records them as picked, so from then on they are read, previewed, kept in
// drafts and sent like any file chosen in the file dialog. Nothing the page sends names a place:
// the name only lends its extension, and the folder keeps at most the newest files within its
// bounds (the oldest are removed first).
#pragma once

#include "bridge/command_router.h"
#include "facilities/picked_files.h"
#include "util/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace orlune::app {

// A dropped file may be as large as a picked file may be for reading.
inline constexpr std::uint64_t kMaxDroppedFileBytes = std::uint64_t{100} * 1024 * 1024;
// The folder's bounds: past them the oldest dropped files are removed.
inline constexpr size_t kMaxDroppedFiles = 500;
inline constexpr std::uint64_t kMaxDroppedFolderBytes = std::uint64_t{1024} * 1024 * 1024;
inline constexpr std::string_view kDroppedFolderName = "dropped-files";
// The longest name a file system takes for one file.
inline constexpr size_t kMaxDroppedNameBytes = 255;

// Success for a plain file name; otherwise the reason, naming what is wrong with it.
Result<void> check_dropped_name(const std::string &name);

struct DroppedBounds {
  size_t files = kMaxDroppedFiles;
  std::uint64_t bytes = kMaxDroppedFolderBytes;
};

class DroppedFiles {
public:
  explicit DroppedFiles(std::string folder, DroppedBounds bounds = {})
      : folder_(std::move(folder)), bounds_(bounds) {}

  // Checks the name and the Base64 text, writes the bytes (owner-only) under a fresh name and
  // answers its path. Safe from any thread.
  Result<std::string> store(const std::string &name, const std::string &base64);

  [[nodiscard]] const std::string &folder() const { return folder_; }

private:
  // Removes the oldest files until `incoming` more bytes fit within the bounds.
  void make_room(std::uint64_t incoming) const;

  std::string folder_;
  DroppedBounds bounds_;
  std::mutex mutex_;
};

// store_dropped_file {name, base64}: answers the stored file's path, readable from then on.
void register_store_dropped_file(bridge::CommandRouter &router,
                                 std::shared_ptr<DroppedFiles> dropped,
                                 std::shared_ptr<facilities::PickedFiles> picked);

} // namespace orlune::app
