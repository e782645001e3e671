/*
 * Claims a name on the D-Bus session bus and derives the role of this process from the bus's
 * answer. start() opens its own connection, exports the callback object and only then asks for the
 * name. When the name is taken it gives that connection up, and forward_to_owner() opens a new one
 * to pass the arguments on. The owner receives them in on_method_call(), which replies before it
 * runs the callback. Only a primary instance keeps a connection, and its destructor gives the name
 * back.
 */
#include "single_instance.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orlune::facilities {

namespace {

constexpr const char *kInterface = "org.SingleInstance.DBus";
constexpr const char *kIntrospection = R"(<node>
  <interface name="org.SingleInstance.DBus">
    <method name="ExecuteCallback">
      <arg type="as" name="argv" direction="in"/>
      <arg type="s" name="cwd" direction="in"/>
    </method>
  </interface>
</node>)";

// The first is a flag passed to RequestName, the other three are answers it may give. The value 4
// therefore means one thing going in and another coming back.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr guint32 kAlreadyOwner = 4;
constexpr guint32 kExists = 3;

// D-Bus strings must be UTF-8, while command-line arguments can hold any bytes; invalid ones are
// replaced here rather than making the whole call unusable.
std::string valid_utf8(const std::string &text) {
  GCharPtr valid(g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size())));
  return valid.get();
}

// Opens a connection that is not shared with other GDBus users in the process, so closing it
// disturbs nobody. The message-bus flag makes GDBus register with the bus daemon, which the bus
// demands before other calls. A failure gives an empty pointer.
GObjectPtr<GDBusConnection> connect(const std::string &address) {
  GErrorSlot error;
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  return adopt_gobject(g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr,
                                                              nullptr, error.out()));
}

void forward_to_owner(const std::string &address, const SingleInstanceNames &names,
                      const std::vector<std::string> &argv) {
  auto connection = connect(address);
  if (!connection) {
    return; // a failed hand-over still ends this start
  }
  GVariantBuilder args;
  // The builder gets its type up front, so an empty argv still yields a valid empty array.
  g_variant_builder_init(&args, G_VARIANT_TYPE("as"));
  for (const auto &arg : argv) {
    g_variant_builder_add(&args, "s", valid_utf8(arg).c_str());
  }
  std::string cwd = current_directory_utf8();
  GErrorSlot error;
  // g_variant_new() consumes the builder and the call takes over the floating parameters, so
  // neither is freed here. The format reads as "as" followed by "s", matching the two arguments in
  // kIntrospection.
  GVariantPtr reply(g_dbus_connection_call_sync(
      connection.get(), names.bus_name.c_str(), names.object_path.c_str(), kInterface,
      "ExecuteCallback", g_variant_new("(ass)", &args, cwd.c_str()), nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, error.out()));
  g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
}

} // namespace

// For example "org.my-app" gives the name "org.my-app.SingleInstance" and the path
// "/org/my_app/SingleInstance". The hyphen has to go because object paths do not allow it.
SingleInstanceNames single_instance_names(const std::string &identifier) {
  std::string bus_name = identifier + ".SingleInstance";
  std::string path = "/" + bus_name;
  std::replace(path.begin(), path.end(), '.', '/');
  std::replace(path.begin(), path.end(), '-', '_');
  return {bus_name, path};
}

std::optional<std::string> session_bus_address() {
  const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') {
    return std::string(address);
  }
  const char *runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_dir != nullptr && *runtime_dir != '\0') {
    // Characters such as "," and ";" are syntax in a bus address, so the path is escaped.
    // "/run/user/1000" becomes "unix:path=/run/user/1000/bus".
    GCharPtr escaped(g_dbus_address_escape_value((std::string(runtime_dir) + "/bus").c_str()));
    return "unix:path=" + std::string(escaped.get());
  }
  return std::nullopt;
}

std::string current_directory_utf8() {
  GCharPtr cwd(g_get_current_dir());
  if (!cwd || !g_utf8_validate(cwd.get(), -1, nullptr)) {
    return {};
  }
  return cwd.get();
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::start(const std::string &identifier,
                                                              const std::vector<std::string> &argv,
                                                              Callback on_forward) {
  auto address = session_bus_address();
  if (!address) {
    return Error{"no session bus address could be determined"};
  }
  std::unique_ptr<SingleInstance> instance(new SingleInstance()); // NOLINT: private constructor
  instance->names_ = single_instance_names(identifier);
  instance->on_forward_ = std::move(on_forward);

  auto connection = connect(*address);
  if (!connection) {
    return instance; // unprotected
  }
  GErrorSlot error;
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(kIntrospection, error.out());
  if (node == nullptr) {
    return instance;
  }
  static const GDBusInterfaceVTable vtable = {on_method_call, nullptr, nullptr, {}};
  // Exported before the name is requested, so a second start that finds the name owned also finds
  // the object. The registration keeps a plain pointer to the instance; it stays valid when the
  // unique_ptr is moved, but must be unregistered before the instance dies.
  guint registration = g_dbus_connection_register_object(
      connection.get(), instance->names_.object_path.c_str(), node->interfaces[0], &vtable,
      instance.get(), nullptr, nullptr);
  g_dbus_node_info_unref(node);
  if (registration == 0) {
    return instance;
  }

  GErrorSlot request_error;
  GVariantPtr reply(g_dbus_connection_call_sync(
      connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", instance->names_.bus_name.c_str(), kDoNotQueue),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, request_error.out()));
  if (!reply) {
    g_dbus_connection_unregister_object(connection.get(), registration);
    return instance;
  }
  guint32 answer = 0;
  g_variant_get(reply.get(), "(u)", &answer);
  // An answer that this connection already owns the name counts as success too.
  if (answer == kPrimaryOwner || answer == kAlreadyOwner) {
    instance->role_ = Role::Primary;
    instance->registration_ = registration;
    instance->connection_ = std::move(connection);
    return instance;
  }
  g_dbus_connection_unregister_object(connection.get(), registration);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  // Any answer other than the three known ones leaves the role Unprotected. The role becomes
  // Secondary even if the hand-over failed, since forward_to_owner() reports nothing back.
  if (answer == kExists) {
    forward_to_owner(*address, instance->names_, argv);
    instance->role_ = Role::Secondary;
  }
  return instance;
}

void SingleInstance::on_method_call(GDBusConnection * /*connection*/, const gchar * /*sender*/,
                                    const gchar * /*object_path*/, const gchar * /*interface*/,
                                    const gchar *method_name, GVariant *parameters,
                                    GDBusMethodInvocation *invocation, gpointer user_data) {
  auto *self = static_cast<SingleInstance *>(user_data);
  if (g_strcmp0(method_name, "ExecuteCallback") != 0) {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.UnknownMethod", "unknown method");
    return;
  }
  GVariantIter *iter = nullptr;
  const gchar *cwd = nullptr;
  // "&s" borrows the string from the parameters, whereas the iterator is allocated and has to be
  // freed.
  g_variant_get(parameters, "(as&s)", &iter, &cwd);
  std::vector<std::string> argv;
  const gchar *arg = nullptr;
  while (g_variant_iter_next(iter, "&s", &arg)) {
    argv.emplace_back(arg);
  }
  g_variant_iter_free(iter);
  // Copied before the reply, because replying consumes the invocation that keeps the parameters
  // alive.
  std::string directory = cwd != nullptr ? cwd : "";
  // Answering first means the second start does not wait for the callback to finish.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (self->on_forward_) {
    self->on_forward_(std::move(argv), std::move(directory));
  }
}

SingleInstance::~SingleInstance() {
  // connection_ is set only when the name was won, so the other roles have nothing to release.
  if (!connection_) {
    return;
  }
  // Unregistered first, because the registration still points at this object.
  if (registration_ != 0) {
    g_dbus_connection_unregister_object(connection_.get(), registration_);
  }
  GVariantPtr reply(g_dbus_connection_call_sync(
      connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "ReleaseName", g_variant_new("(s)", names_.bus_name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
      -1, nullptr, nullptr));
  g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
}

} // namespace orlune::facilities
