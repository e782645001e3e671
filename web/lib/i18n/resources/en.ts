import type { ru } from './ru';

export const en = {
  developedBy: 'Developed by Velcor',
  login: {
    title: 'To continue working, authorize through Velcor ID.',
    description:
      'By continuing to sign in, you confirm your agreement with <termsLink>Terms of Use</termsLink> and <privacyLink>Privacy Policy</privacyLink>.',
    button: 'Sign in with Velcor ID',
  },
  labels: {
    details: 'Details',
    delete: 'Delete',
    connect: 'Connect',
    cancel: 'Cancel',
  },
  confirm: {
    deleteAgent: {
      title: 'Delete agent?',
      message: 'Agent "{{name}}" and all its chats will be permanently removed.',
    },
    deleteChat: {
      title: 'Delete chat?',
      message: 'Chat "{{name}}" and its history will be permanently removed.',
    },
    logout: {
      title: 'Log out?',
      message: "You'll be signed out of Velcor and returned to the login screen.",
    },
  },
  sidebar: {
    toggle: {
      expand: 'Show sidebar',
    },
    search: {
      placeholder: 'Chat search',
    },
    items: {
      catalog: 'Agents catalog',
      showMore: 'Show more',
      showLess: 'Hide',
    },
    chats: {
      label: 'Your chats',
      menu: {
        rename: 'Rename',
        delete: 'Delete',
      },
    },
    showMore: 'Show more',
    showLess: 'Hide',
  },
  searchChats: {
    sections: {
      today: 'Today',
      yesterday: 'Yesterday',
      unknownDate: 'No date',
    },
    loading: 'Loading…',
    empty: 'No chats found',
  },
  catalog: {
    title: 'Agents catalog',
    tabs: {
      catalog: 'Agents catalog',
      user: 'My agents',
    },
    actions: {
      launch: {
        mac: 'Launch',
      },
      chat: {
        mac: 'Chat',
      },
    },
    noData: {
      title: 'Create your first agent',
      description: 'Create your first agent on the platform',
      button: 'Create agent',
    },
    notFound: {
      title: 'Nothing found',
      description: 'No agents match your search. Try changing the query or filters.',
    },
    error: {
      title: 'Something went wrong',
      description: "We couldn't load the catalog. Please try again.",
      button: 'Try again',
    },
  },
  settings: {
    title: 'Settings',
    open: 'Open settings',
    items: {
      integrations: {
        label: 'Integrations',
        description: 'Agents and MCP servers on this device',
      },
      decoration: 'Decoration',
      tactileFeedback: 'Tactile feedback',
      spelling: 'Spelling',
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
    notifications: {
      newMessage: 'New messages',
      system: 'System notifications',
      errorsAndWarnings: 'Errors and warnings',
    },
  },
  chat: {
    copy: 'Copy',
    copied: 'Copied',
    newChat: 'New chat',
    empty: {
      greeting: "Hi, I'm {{name}}",
      invite: 'How can I help you today?',
    },
    input: {
      placeholder: 'Ask the agent',
      settings: 'Input settings',
    },
    agentUnavailable: 'Agent unavailable',
    agentLaunching: 'Agent launching',
    noChats: {
      title: 'Here will appear chats',
      description: 'Start a conversation with the agent to see the conversation history',
    },
    localNeedSetting: {
      title: 'Set up the agent',
      description: 'Configure the local agent before launching it',
    },
    reasoning: {
      thinking: 'Thinking',
      thoughtSeconds: 'Thought for {{seconds}} s',
      thoughtPast: 'Thought',
    },
    listTabs: {
      chats: 'Chats',
      tools: 'Tools',
      settings: 'Settings',
    },
    regeneration: {
      versionLabel: '{{current}} of {{total}}',
      previousVersion: 'Previous version',
      nextVersion: 'Next version',
    },
    settings: {
      toolCalling: {
        title: 'Tool calls',
        description:
          'Displays the tools used by the agent when executing the request. Details are available in the expandable block.',
      },
      answerLogic: {
        title: 'Answer logic',
        description:
          'Displays the process of forming the answer. During generation, it expands automatically, then collapses.',
      },
    },
  },
  modals: {
    deleteChat: {
      title: 'Delete chat?',
      description: 'This action cannot be undone. All messages will be deleted forever.',
      cancel: 'Cancel',
      delete: 'Delete',
    },
  },
  tool: {
    status: {
      error: 'Error',
      completed: 'Completed',
      running: 'Running',
    },
  },
  launchAlert: {
    title: 'Where to launch the agent?',
    description:
      "In the cloud the agent uses none of your device's resources. Locally it runs on this device and needs an installation.",
    buttons: {
      cloud: 'In the cloud',
      local: 'Locally',
      cancel: 'Cancel',
    },
  },
  agentCreationModal: {
    cancel: 'Cancel',
    submit: 'Connect',
    fields: {
      required: 'Required',
      secret: 'Secret key',
    },
    noMcpServers: {
      description: 'MCP servers are configured for you. You can skip this step.',
    },
  },
  mcpDetailsModal: {
    cancel: 'Cancel',
    submit: 'Ok',
    noEnvs: {
      description: 'No variables in MCP server',
    },
  },
  validations: {
    required: 'Required field',
    noLessThatsymbols: 'At least {{value}} characters',
    environment: {
      invalid: 'Invalid format',
      uniqueness: 'Variable with this name already exists',
      requiredIfKey: 'This field is required',
    },
  },
  statuses: {
    mcpServer: {
      MCP_SERVER_STATUS_UNKNOWN: 'Unknown',
      MCP_SERVER_STATUS_ON_RESOURCE_ALLOCATION: 'Waiting for resource allocation',
      MCP_SERVER_STATUS_AVAILABLE: 'Available',
      MCP_SERVER_STATUS_IMAGE_UNAVAILABLE: 'Image unavailable',
      MCP_SERVER_STATUS_WAITING_FOR_SCRAPPING: 'Waiting for resources',
      MCP_SERVER_STATUS_ON_DELETION: 'Deleting',
      MCP_SERVER_STATUS_DELETED: 'Deleted',
      MCP_SERVER_STATUS_ON_SUSPENDING: 'Suspending',
      MCP_SERVER_STATUS_SUSPENDED: 'Suspended',
      MCP_SERVER_STATUS_FAILED: 'Failed',
      MCP_SERVER_STATUS_RUNNING: 'Running',
      MCP_SERVER_STATUS_COOLED: 'Cooled',
      MCP_SERVER_STATUS_ON_RESUMING: 'Resuming',
      MCP_SERVER_STATUS_ON_CREATION: 'Creating',
      MCP_SERVER_STATUS_ON_LAUNCHING: 'Launching',
      MCP_SERVER_STATUS_ON_UPDATING: 'Updating',
    },
  },
} satisfies typeof ru;
