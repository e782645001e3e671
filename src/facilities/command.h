// What a facility operation is to the shell: a named handler that gets one invocation and
// answers it exactly once. The bridge checks permissions and dispatches into a CommandTable.
#pragma once

#include "args.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::facilities {

using Json = nlohmann::json;

// Allowed URL patterns of one command; `*` and `**` match any run of characters.
struct Scope {
  std::vector<std::string> allow;
  [[nodiscard]] bool empty() const { return allow.empty(); }
  // Matches the URL in its normal form (normalised_url), so "HTTPS://Host" is judged as
  // "https://host/"; a URL that does not parse is never allowed.
  [[nodiscard]] bool allows(std::string_view url) const;
};

// `url` parsed and written again the way the scope patterns are written: scheme and host in
// lower case, the default port and an empty path of http(s) normalised, percent-encoding as
// given. Nothing when it is not a URL.
std::optional<std::string> normalised_url(std::string_view url);

// Answers one invocation exactly once. Dropping it unanswered rejects the call.
class Responder {
public:
  using Sink = std::function<void(bool ok, const std::string &json_or_message)>;
  explicit Responder(Sink sink) : sink_(std::make_unique<Sink>(std::move(sink))) {}
  Responder(Responder &&) noexcept = default;
  Responder &operator=(Responder &&) noexcept = default;
  Responder(const Responder &) = delete;
  Responder &operator=(const Responder &) = delete;
  ~Responder();

  void resolve(const Json &value);
  void reject(const std::string &message);

private:
  std::unique_ptr<Sink> sink_;
};

struct Invocation {
  std::string command;
  Json args;         // always an object
  std::string label; // the calling window
  Scope scope;       // the scope of the grant that let the call through
};

using CommandHandler = std::function<void(const Invocation &, Responder)>;

// One operation: the arguments it takes and what runs once they fit.
struct Command {
  ArgRules args;
  CommandHandler handler;
};

// The operations the shell offers, by command name.
class CommandTable {
public:
  // `args` lists every argument the handler reads; the router checks them before it runs.
  void add(const std::string &name, ArgRules args, CommandHandler handler);
  [[nodiscard]] bool has(std::string_view name) const { return commands_.contains(name); }
  // The command called `name`, or nothing.
  [[nodiscard]] const Command *find(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> names() const;

private:
  std::map<std::string, Command, std::less<>> commands_;
};

} // namespace orlune::facilities
