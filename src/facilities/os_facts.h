// Facts about the operating system, for the os facility and the pages' facts object.
#pragma once

#include "command.h"

#include <nlohmann/json.hpp>

namespace orlune::facilities {

struct OsFacts {
  std::string platform;      // "linux"
  std::string version;       // kernel release
  std::string os_type;       // "linux"
  std::string family;        // "unix"
  std::string arch;          // "x86_64", "aarch64", ...
  std::string locale;        // BCP 47, e.g. "en-US"; empty when unknown
  std::string exe_extension; // "" on this platform
  std::string eol;           // "\n"
};

OsFacts read_os_facts();

// The object pages find as window.__ORLUNE_OS__.
nlohmann::json os_facts_object(const OsFacts &facts);

// "os.*" operations. The host name is deliberately not offered to pages.
void register_os_facility(CommandTable &commands, const OsFacts &facts);

} // namespace orlune::facilities
