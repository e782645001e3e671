/*
 * Brings URLs into one normal form for matching against scope patterns, stores commands by name,
 * and sees that each invocation gets one answer. A Responder holds its sink until resolve or
 * reject moves it out; if it is destroyed while still holding the sink, it sends a rejection.
 */
#include "command.h"

#include "util/glob_match.h"
#include "util/gobject_ptr.h"

#include <algorithm>

namespace orlune::facilities {

std::optional<std::string> normalised_url(std::string_view url) {
  std::string text(url);
  // g_uri_parse reads a C string and would stop at an embedded NUL, so only the front part of the
  // text would be judged.
  if (text.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  constexpr auto kFlags =
      static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE);
  GUriPtr uri(g_uri_parse(text.c_str(), kFlags, nullptr));
  if (!uri) {
    return std::nullopt;
  }
  // GLib gives the scheme in lower case already; the host is as written.
  const char *host = g_uri_get_host(uri.get());
  GCharPtr lower_host(host != nullptr ? g_ascii_strdown(host, -1) : nullptr);
  GCharPtr joined(g_uri_join(kFlags, g_uri_get_scheme(uri.get()), g_uri_get_userinfo(uri.get()),
                             lower_host.get(), g_uri_get_port(uri.get()), g_uri_get_path(uri.get()),
                             g_uri_get_query(uri.get()), g_uri_get_fragment(uri.get())));
  return std::string(joined.get());
}

bool Scope::allows(std::string_view url) const {
  auto normal = normalised_url(url);
  return normal && std::any_of(allow.begin(), allow.end(), [&](const std::string &pattern) {
           return glob_match(pattern, *normal);
         });
}

Responder::~Responder() {
  if (sink_) {
    (*sink_)(false, "the command gave no answer");
  }
}

void Responder::resolve(const Json &value) {
  // Moving the sink out first leaves sink_ empty, so a second answer or the destructor finds
  // nothing to call. The dump replaces invalid UTF-8, where the default handler would throw.
  if (auto sink = std::move(sink_)) {
    (*sink)(true, value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

void Responder::reject(const std::string &message) {
  if (auto sink = std::move(sink_)) {
    (*sink)(false, message);
  }
}

void CommandTable::add(const std::string &name, ArgRules args, CommandHandler handler) {
  // Adding a name again replaces the earlier command.
  commands_[name] = Command{std::move(args), std::move(handler)};
}

const Command *CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> names;
  names.reserve(commands_.size());
  for (const auto &[name, command] : commands_) {
    names.push_back(name);
  }
  return names;
}

} // namespace orlune::facilities
