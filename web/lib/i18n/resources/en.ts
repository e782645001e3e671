import type { ru } from './ru';

export const en = {
  developedBy: 'Developed by Velcor',
  labels: {
    details: 'Details',
    delete: 'Delete',
    connect: 'Connect',
    cancel: 'Cancel',
    clear: 'Clear',
    code: 'Code ({{language}})',
  },
  common: {
    retry: 'Retry',
    name: 'Name',
    removeAttachment: 'Remove attachment',
    notFound: {
      title: '404: This page could not be found.',
      message: 'This page could not be found.',
    },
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
  tool: {
    status: {
      error: 'Error',
      completed: 'Completed',
      running: 'Running',
    },
    output: 'Output of the tool {{name}}',
  },
  errors: {
    screenUnavailable: "This screen can't be shown",
    appUnavailable: "The app can't be shown",
    back: 'Back',
    reload: 'Reload',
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
} satisfies typeof ru;
