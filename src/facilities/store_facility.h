// "store.*": key/value files opened by name, one shared in-memory store per file.
#pragma once

#include "command.h"
#include "store_file.h"

#include <map>
#include <memory>
#include <string>

namespace orlune::facilities {

// Default wait of automatic saving after the last change.
inline constexpr std::chrono::milliseconds kDefaultAutoSave{100};

class StoreFacility {
public:
  explicit StoreFacility(std::string app_data_dir);
  StoreFacility(const StoreFacility &) = delete;
  StoreFacility &operator=(const StoreFacility &) = delete;
  StoreFacility(StoreFacility &&) = delete;
  StoreFacility &operator=(StoreFacility &&) = delete;
  ~StoreFacility(); // pending saves are written

  void register_commands(CommandTable &commands);

  // Closes a store handle; false when `rid` is not a store of this facility.
  bool close(std::uint64_t rid);

private:
  StoreFile *find(std::uint64_t rid);

  std::string app_data_dir_;
  std::map<std::uint64_t, std::unique_ptr<StoreFile>> stores_;
  std::uint64_t next_rid_ = 1;
};

} // namespace orlune::facilities
