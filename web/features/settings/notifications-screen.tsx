export function NotificationsScreen() {
  return <div>SettingsNotificationPage</div>;
}
