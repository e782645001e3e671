// The English texts of this area, loaded with the other English texts when first shown.
import type { chatRu } from './translations';

export const chatEn = {
  chat: {
    export: {
      action: 'Export to Markdown',
      menu: 'Chat actions',
      dialogTitle: 'Save chat',
      failed: 'The chat could not be saved',
      user: 'User',
      assistant: 'Agent',
      reasoning: 'Reasoning',
      tool: 'Tool',
      attachments: 'Attachments',
      error: 'Error',
    },
    notification: {
      replied: 'Reply in chat "{{chat}}"',
      failed: 'Error in chat "{{chat}}"',
    },
    copy: 'Copy',
    copied: 'Copied',
    codeBlock: {
      copy: 'Copy code',
    },
    jumpToLatest: 'Jump to the latest',
    newChat: 'New chat',
    empty: {
      greeting: "Hi, I'm {{name}}",
      invite: 'How can I help you today?',
    },
    input: {
      placeholder: 'Ask the agent',
      settings: 'Input settings',
      attach: 'Attach files',
      send: 'Send',
      dropFiles: 'Drop to attach the files',
      pastedPicture: 'Pasted image',
      refused: {
        folder: '“{{name}}” is a folder; only files can be attached',
        tooLarge: '“{{name}}” is larger than 100 MB and cannot be attached',
        failed: 'Could not attach “{{name}}”: {{message}}',
      },
    },
    stop: 'Stop',
    approval: {
      choices: 'Answer choices',
    },
    announce: {
      started: 'The agent started replying',
      finished: 'The reply is finished',
      failed: 'The reply failed: {{message}}',
      stopped: 'The reply was stopped',
    },
    messages: 'Messages',
    reasoningRegion: 'The agent’s reasoning',
    messageUnavailable: "This message can't be shown",
    image: {
      fromHost: 'Picture from {{host}}',
      show: 'Show',
      load: 'Load the picture from {{host}}',
      blocked: 'Picture not shown',
    },
    stopped: {
      note: 'Answer stopped',
      notConfirmed: 'The agent did not confirm the stop and may still be working: {{reason}}',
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
} satisfies typeof chatRu;
