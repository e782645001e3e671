// Routes page invocations to commands after checking them against the permission table.
#pragma once

#include "config/acl.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orlune::bridge {

using Json = nlohmann::json;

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
  Json args;           // always an object
  std::string label;   // the calling window
  config::Scope scope; // the scope of the grant that let the call through
};

using CommandHandler = std::function<void(const Invocation &, Responder)>;

class CommandRouter {
public:
  explicit CommandRouter(const config::ResolvedAcl &acl) : acl_(acl) {}

  void add(const std::string &name, CommandHandler handler);
  [[nodiscard]] bool has(const std::string &name) const { return handlers_.contains(name); }

  // Checks the command against the permission table, then runs it.
  void dispatch(const std::string &command, Json args, const std::string &label, bool own_page,
                Responder responder) const;

private:
  const config::ResolvedAcl &acl_;
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

} // namespace orlune::bridge
