// Desktop notifications sent through the application (GNotification), and the commands
// send_notification and withdraw_notification that let pages use them. Clicking one brings the
// main window back and tells its page which route to open ("notification-activated").
#pragma once

#include "bridge/command_router.h"
#include "facilities/event_sink.h"
#include "facilities/window_registry.h"
#include "notification_request.h"
#include "util/gobject_ptr.h"
#include "util/result.h"

#include <gio/gio.h>

#include <string>

namespace orlune::app {

class DesktopNotifications {
public:
  DesktopNotifications(std::string app_id, facilities::WindowRegistry &windows,
                       facilities::EventSink &events);
  DesktopNotifications(const DesktopNotifications &) = delete;
  DesktopNotifications &operator=(const DesktopNotifications &) = delete;
  DesktopNotifications(DesktopNotifications &&) = delete;
  DesktopNotifications &operator=(DesktopNotifications &&) = delete;
  ~DesktopNotifications();

  // Shows the notification, replacing an earlier one with the same id.
  Result<void> send(const NotificationRequest &request);
  Result<void> withdraw(const std::string &id);

  void register_commands(bridge::CommandRouter &router);

private:
  // The application is registered on the session bus when the first notification is sent, so a
  // start without notifications costs nothing.
  Result<GApplication *> application();
  static void on_open_route_cb(GSimpleAction *action, GVariant *parameter, gpointer data);
  void open_route(const std::string &route);

  std::string app_id_;
  facilities::WindowRegistry &windows_;
  facilities::EventSink &events_;
  GObjectPtr<GApplication> application_;
  GObjectPtr<GSimpleAction> open_route_;
};

} // namespace orlune::app
