export {
  appStorePreferences,
  localStoragePreferences,
  nullPreferenceStorage,
  preferenceStorage,
  setPreferenceStorage,
  type PreferenceStorage,
} from './storage';
export {
  DEFAULT_APPEARANCE,
  DEFAULT_APP_SETTINGS,
  DEFAULT_LANGUAGE_PREFERENCE,
  PREFERENCE_KEYS,
  loadAppSettings,
  loadAppearancePreferences,
  loadLanguagePreference,
  parseLanguagePreference,
  parseBold,
  parseSwitch,
  parseTextSize,
  parseThemePreference,
  resetTypographyPreferences,
  saveBold,
  saveLanguagePreference,
  saveSpellCheck,
  saveTactileFeedback,
  saveTextSize,
  saveThemePreference,
  type AppSettings,
  type AppearancePreferences,
} from './preferences';
export { appSettingsQueries } from './app-settings-queries';
export {
  saveAppSettings,
  useAppSettings,
  useUpdateAppSettings,
  type AppSettingsChange,
} from './app-settings';
export { triggerHapticFeedback } from './haptic-feedback';
export {
  DEFAULT_NOTIFICATION_SETTINGS,
  NOTIFICATION_PREFERENCE_KEYS,
  loadNotificationSettings,
  notificationSettingsQueries,
  saveNotificationSetting,
  useNotificationSettings,
  useUpdateNotificationSetting,
  type NotificationKind,
  type NotificationSettings,
} from './notification-preferences';
