/*
 * Sends desktop notifications through a GApplication that is created on first use, and turns a
 * click on one into an event for the page. A page command is checked, then sent with its route as
 * the target of the default action; activating the notification returns that route through the
 * action to open_route(), which shows the main window and emits the event. The action's callback
 * holds a plain pointer to this object, so the handler is disconnected before the object goes.
 */
#include "desktop_notifications.h"

#include "facilities/args.h"

#include <gtk/gtk.h>

namespace orlune::app {

namespace {

// The bare name under which the action is registered; send() adds the "app." prefix that a
// notification needs to address an application action.
constexpr const char *kOpenRouteAction = "open-route";

} // namespace

DesktopNotifications::DesktopNotifications(std::string app_id, facilities::WindowRegistry &windows,
                                           facilities::EventSink &events)
    : app_id_(std::move(app_id)), windows_(windows), events_(events) {}

// The application may keep the action alive after this object, and a late activation would then
// call into freed memory.
DesktopNotifications::~DesktopNotifications() {
  if (open_route_) {
    g_signal_handlers_disconnect_by_data(open_route_.get(), this);
  }
}

// Returns the existing application or builds and registers one. A failure leaves both members
// unset, so the next send tries again from the start.
Result<GApplication *> DesktopNotifications::application() {
  if (application_) {
    return application_.get();
  }
  // Not unique: the single-instance facility already keeps to one process, under a name of its
  // own; this application only gives the notifications their sender and their actions.
  auto application = adopt_gobject(g_application_new(app_id_.c_str(), G_APPLICATION_NON_UNIQUE));
  // The parameter type must agree with the "s" target given in send(), or the activation would not
  // fit the action.
  auto action = adopt_gobject(g_simple_action_new(kOpenRouteAction, G_VARIANT_TYPE_STRING));
  g_signal_connect(action.get(), "activate", G_CALLBACK(on_open_route_cb), this);
  g_action_map_add_action(G_ACTION_MAP(application.get()), G_ACTION(action.get()));
  GErrorSlot error;
  if (g_application_register(application.get(), nullptr, error.out()) == FALSE) {
    g_signal_handlers_disconnect_by_data(action.get(), this);
    return Error{"Notifications are unavailable: " + error.message()};
  }
  // Stored only after registration succeeded, so application_ and open_route_ are either both set
  // or both empty; the destructor and withdraw() rely on that.
  application_ = std::move(application);
  open_route_ = std::move(action);
  return application_.get();
}

Result<void> DesktopNotifications::send(const NotificationRequest &request) {
  auto application = this->application();
  if (!application) {
    return Error{application.error()};
  }
  auto notification = adopt_gobject(g_notification_new(request.title.c_str()));
  if (!request.body.empty()) {
    g_notification_set_body(notification.get(), request.body.c_str());
  }
  std::string action = std::string("app.") + kOpenRouteAction;
  g_notification_set_default_action_and_target(notification.get(), action.c_str(), "s",
                                               request.route.c_str());
  // A notification sent under an id that is still showing replaces the earlier one instead of
  // adding a second.
  g_application_send_notification(application.value(), request.id.c_str(), notification.get());
  return {};
}

// Succeeds even when nothing was sent, and does not create the application just to withdraw.
Result<void> DesktopNotifications::withdraw(const std::string &id) {
  // Nothing was ever sent before the application exists.
  if (application_) {
    g_application_withdraw_notification(application_.get(), id.c_str());
  }
  return {};
}

void DesktopNotifications::on_open_route_cb(GSimpleAction * /*action*/, GVariant *parameter,
                                            gpointer data) {
  if (parameter == nullptr || !g_variant_is_of_type(parameter, G_VARIANT_TYPE_STRING)) {
    return;
  }
  // The route came back from the notification server: it is checked again like any input.
  auto route = check_notification_route(g_variant_get_string(parameter, nullptr));
  if (route) {
    static_cast<DesktopNotifications *>(data)->open_route(route.value());
  }
}

// Without a main window there is nobody to receive the route, so nothing is emitted. Otherwise the
// window is shown first, as it may be hidden.
void DesktopNotifications::open_route(const std::string &route) {
  const auto *main = windows_.find("main");
  if (main == nullptr) {
    return;
  }
  gtk_widget_show(GTK_WIDGET(main->window));
  gtk_window_present(main->window);
  events_.emit("notification-activated", nlohmann::json{{"route", route}}, std::string("main"));
}

// Both handlers capture `this`, so the object must outlive the router's use of them.
void DesktopNotifications::register_commands(bridge::CommandRouter &router) {
  using facilities::ArgType;
  using facilities::Presence;
  router.add("send_notification",
             {{"id", ArgType::String, Presence::Required},
              {"title", ArgType::String, Presence::Required},
              {"body", ArgType::String, Presence::Optional},
              {"route", ArgType::String, Presence::Required}},
             [this](const facilities::Invocation &call, facilities::Responder reply) {
               // Checked before send(), so a refused request does not cause the application to be
               // created.
               auto request = read_notification_request(call.args);
               if (!request) {
                 reply.reject(request.error());
                 return;
               }
               auto sent = send(request.value());
               sent ? reply.resolve(nullptr) : reply.reject(sent.error());
             });
  router.add("withdraw_notification", {{"id", ArgType::String, Presence::Required}},
             [this](const facilities::Invocation &call, facilities::Responder reply) {
               // A missing id is treated as an empty one and goes through the same check.
               auto id =
                   check_notification_id(facilities::string_arg(call.args, "id").value_or(""));
               if (!id) {
                 reply.reject(id.error());
                 return;
               }
               auto withdrawn = withdraw(id.value());
               withdrawn ? reply.resolve(nullptr) : reply.reject(withdrawn.error());
             });
}

} // namespace orlune::app
