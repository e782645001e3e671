// A chat as one Markdown document: its title, then each turn under a heading with its role and
// time, the answer's own Markdown, the reasoning folded away as a quote, tool steps one line each
// and attachments by name.

export interface ExportedTurn {
  role: 'user' | 'assistant';
  /** ISO time of the turn; left out of the heading when unknown. */
  time?: string | undefined;
  /** The text shown: the user's words, or the answer's Markdown in the version on screen. */
  text: string;
  reasoning: string;
  /** The names of the tool steps, in order. */
  tools: readonly string[];
  attachments: readonly string[];
  /** The failure shown under the turn; empty when none. */
  error: string;
}

export interface ExportedChat {
  title: string;
  turns: readonly ExportedTurn[];
}

/** The words of the document, in the interface's language. */
export interface ExportLabels {
  user: string;
  assistant: string;
  reasoning: string;
  tool: string;
  attachments: string;
  error: string;
  /** The time as the reader expects it, from an ISO time. */
  formatTime: (iso: string) => string;
}

/** One line of text safe inside a heading or a list item: no line breaks, no leading marks. */
function oneLine(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

/** Inline code that holds `text` whatever backticks it has. */
function code(text: string): string {
  const runs = text.match(/`+/g) ?? [];
  const fence = '`'.repeat(Math.max(0, ...runs.map((run) => run.length)) + 1);
  const pad = text.startsWith('`') || text.endsWith('`') ? ' ' : '';
  return `${fence}${pad}${text}${pad}${fence}`;
}

function quote(text: string): string {
  return text
    .trim()
    .split('\n')
    .map((line) => (line === '' ? '>' : `> ${line}`))
    .join('\n');
}

function turnHeading(turn: ExportedTurn, labels: ExportLabels): string {
  const role = turn.role === 'user' ? labels.user : labels.assistant;
  const time = turn.time !== undefined && turn.time !== '' ? labels.formatTime(turn.time) : '';
  return `## ${role}${time === '' ? '' : ` · ${time}`}`;
}

function turnBlocks(turn: ExportedTurn, labels: ExportLabels): string[] {
  const blocks = [turnHeading(turn, labels)];
  if (turn.reasoning.trim() !== '') {
    blocks.push(
      `<details>\n<summary>${labels.reasoning}</summary>\n\n${quote(turn.reasoning)}\n\n</details>`,
    );
  }
  if (turn.tools.length > 0) {
    blocks.push(turn.tools.map((name) => `- ${labels.tool}: ${code(oneLine(name))}`).join('\n'));
  }
  if (turn.text.trim() !== '') blocks.push(turn.text.trim());
  if (turn.attachments.length > 0) {
    blocks.push(
      `${labels.attachments}: ${turn.attachments.map((name) => code(oneLine(name))).join(', ')}`,
    );
  }
  if (turn.error.trim() !== '') blocks.push(`**${labels.error}:** ${oneLine(turn.error)}`);
  return blocks;
}

/** The whole chat as Markdown, ending with one line break. */
export function chatToMarkdown(chat: ExportedChat, labels: ExportLabels): string {
  const blocks = [
    `# ${oneLine(chat.title)}`,
    ...chat.turns.flatMap((turn) => turnBlocks(turn, labels)),
  ];
  return `${blocks.join('\n\n')}\n`;
}
