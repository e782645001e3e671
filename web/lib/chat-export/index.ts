export {
  chatToMarkdown,
  type ExportLabels,
  type ExportedChat,
  type ExportedTurn,
} from './chat-markdown';
