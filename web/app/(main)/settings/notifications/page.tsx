export function SettingsNotificationPage() {
  return <div>SettingsNotificationPage</div>;
}
