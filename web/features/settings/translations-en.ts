// The English texts of this area, loaded with the other English texts when first shown.
import type { settingsRu } from './translations';

export const settingsEn = {
  settings: {
    title: 'Settings',
    open: 'Open settings',
    openProfile: '{{name}} — open settings',
    shortcuts: {
      title: 'Keyboard shortcuts',
      newChat: 'New chat with this agent',
      searchChats: 'Search chats',
      settings: 'Settings',
      focusInput: 'Go to the message field',
      stopReply: 'Stop the reply',
    },
    back: 'Back',
    forward: 'Forward',
    items: {
      integrations: {
        label: 'Integrations',
        description: 'Agents and MCP servers on this device',
      },
      decoration: 'Decoration',
      tactileFeedback: 'Tactile feedback',
      tactileFeedbackNote: 'Works where the device supports it',
      spelling: 'Spelling',
      language: 'Language',
      notifications: 'Notifications',
      reportProblem: 'Report a problem',
      logout: 'Logout',
    },
    integrations: {
      noData: {
        title: 'No integrations',
        description: 'Launch a local agent to set up its integrations',
      },
      mcpNoData: {
        title: 'No MCP servers',
        description: 'This agent has no connected MCP servers',
      },
      agents: {
        title: 'Agents',
        description: 'Local agents and their settings',
      },
      mcpServers: {
        title: 'MCP servers',
        description: 'Tool servers connected to the agents',
      },
    },
    decoration: {
      decorationItems: {
        light: 'Light',
        dark: 'Dark',
      },
      themePreview: {
        first: 'Theme test',
        second: 'Done',
        third: 'Super',
      },
      auto: 'Automatically',
      textSize: 'Text size',
      boldFont: 'Bold font',
      resetFontSettings: 'Reset font settings',
      resetButton: 'Reset',
      textPreview: {
        userMessage: 'Looking at how it looks',
        assistantMessage: 'Everything is clear, we can continue',
      },
    },
    language: {
      system: 'As on the system',
      ru: 'Русский',
      en: 'English',
    },
    notifications: {
      newMessage: 'New messages',
      system: 'System notifications',
      errorsAndWarnings: 'Errors and warnings',
    },
  },
} satisfies typeof settingsRu;
