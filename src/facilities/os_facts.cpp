/*
 * Reads the system's facts into a plain struct and offers them in two forms: one JSON object, and
 * a set of commands without arguments. The commands answer with the values they were registered
 * with and do not query the system again.
 */
#include "os_facts.h"

#include <glib.h>
#include <sys/utsname.h>

#include <algorithm>

namespace orlune::facilities {

namespace {

// "en_US.UTF-8@euro" -> "en-US"; "C"/"POSIX" -> nothing.
std::string locale_tag() {
  // GLib lists the languages by preference and owns the array, so nothing is freed here.
  const gchar *const *names = g_get_language_names();
  for (; names != nullptr && *names != nullptr; ++names) {
    std::string name = *names;
    if (name == "C" || name == "POSIX" || name.empty()) {
      continue;
    }
    // Without a "." or "@" the search gives npos and the whole name stays: "pt_BR" becomes
    // "pt-BR".
    name = name.substr(0, name.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
  }
  return {};
}

} // namespace

OsFacts read_os_facts() {
  OsFacts facts{.platform = "linux",
                .version = "",
                .os_type = "linux",
                .family = "unix",
                .arch = "",
                .locale = locale_tag(),
                .exe_extension = "",
                .eol = "\n"};
  struct utsname names {};
  // If uname fails, version and arch stay empty.
  if (uname(&names) == 0) {
    facts.version = names.release;
    facts.arch = names.machine;
  }
  return facts;
}

nlohmann::json os_facts_object(const OsFacts &facts) {
  return {{"platform", facts.platform}, {"version", facts.version},
          {"osType", facts.os_type},    {"family", facts.family},
          {"arch", facts.arch},         {"exeExtension", facts.exe_extension},
          {"eol", facts.eol},           {"locale", facts.locale}};
}

void register_os_facility(CommandTable &commands, const OsFacts &facts) {
  // Each handler owns its copy of the value, so `facts` need not outlive the registration.
  auto constant = [&commands](const std::string &name, nlohmann::json value) {
    commands.add(name, {},
                 [value = std::move(value)](const Invocation & /*call*/, Responder reply) {
                   reply.resolve(value);
                 });
  };
  constant("os.platform", facts.platform);
  constant("os.version", facts.version);
  constant("os.os_type", facts.os_type);
  constant("os.family", facts.family);
  constant("os.arch", facts.arch);
  constant("os.exe_extension", facts.exe_extension);
  // An unknown locale is answered as null here, while os_facts_object leaves it an empty string.
  constant("os.locale",
           facts.locale.empty() ? nlohmann::json(nullptr) : nlohmann::json(facts.locale));
}

} // namespace orlune::facilities
