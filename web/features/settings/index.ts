// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export {
  SettingsLayoutProvider,
  useSettingsLayout,
  type SettingsLayout,
} from './settings-layout-context';
export { SettingsFrame } from './settings-header';
export { ProfileEntry, type ProfileEntryProps } from './profile-entry';
export { settingsEn, settingsRu } from './translations';
