// One running instance per user session, over the D-Bus session bus. A second start hands its
// argument vector and working directory to the first and ends.
#pragma once

#include "util/gobject_ptr.h"
#include "util/result.h"

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orlune::facilities {

struct SingleInstanceNames {
  std::string bus_name;    // identifier + ".SingleInstance"
  std::string object_path; // "/" + bus name, "." -> "/", then "-" -> "_"
};

SingleInstanceNames single_instance_names(const std::string &identifier);

// The session bus address as the environment gives it; nothing when there is none at all.
std::optional<std::string> session_bus_address();

// The working directory as UTF-8; empty when unknown or not valid UTF-8.
std::string current_directory_utf8();

class SingleInstance {
public:
  enum class Role {
    Primary,     // owns the name and receives forwarded starts
    Unprotected, // the bus could not be used; runs without protection
    Secondary,   // another instance owns the name; arguments were handed over
  };
  using Callback = std::function<void(std::vector<std::string> argv, std::string cwd)>;

  // Fails only when no session bus address can be determined at all.
  static Result<std::unique_ptr<SingleInstance>>
  start(const std::string &identifier, const std::vector<std::string> &argv, Callback on_forward);

  SingleInstance(const SingleInstance &) = delete;
  SingleInstance &operator=(const SingleInstance &) = delete;
  SingleInstance(SingleInstance &&) = delete;
  SingleInstance &operator=(SingleInstance &&) = delete;
  ~SingleInstance(); // releases the name

  [[nodiscard]] Role role() const { return role_; }

private:
  SingleInstance() = default;
  static void on_method_call(GDBusConnection *connection, const gchar *sender,
                             const gchar *object_path, const gchar *interface_name,
                             const gchar *method_name, GVariant *parameters,
                             GDBusMethodInvocation *invocation, gpointer user_data);

  Role role_ = Role::Unprotected;
  SingleInstanceNames names_;
  GObjectPtr<GDBusConnection> connection_;
  guint registration_ = 0;
  Callback on_forward_;
};

} // namespace orlune::facilities
