// The English texts of this area, loaded with the other English texts when first shown.
import type { agentsRu } from './translations';

export const agentsEn = {
  catalog: {
    agentNotification: {
      ready: 'Agent "{{name}}" is ready',
      readyBody: 'You can start a chat',
      failed: 'Agent "{{name}}" failed to launch',
      failedBody: 'Status: {{status}}',
    },
    title: 'Agents catalog',
    search: {
      placeholder: 'Search agents',
    },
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
    environments: 'Environment variables',
    fieldError: '{{field}}: {{message}}',
    fields: {
      required: 'Required',
      secret: 'Secret key',
    },
    noMcpServers: {
      description: 'MCP servers are configured for you. You can skip this step.',
    },
  },
} satisfies typeof agentsRu;
