// @vitest-environment jsdom
import i18next from 'i18next';
import type { UIMessage } from 'ai';
import type { Content, Root } from 'mdast';
import { fromMarkdown } from 'mdast-util-from-markdown';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { chatEn, chatRu } from '../translations';
import { exportChat, exportFileName } from './export-chat';

let shell: FakeShell;
beforeAll(async () => {
  shell = installFakeShell();
  initTranslations({ ru: { translation: chatRu }, en: { translation: chatEn } }, 'en');
  await i18next.changeLanguage('en');
});
beforeEach(() => {
  shell.calls.length = 0;
});
afterAll(() => shell.remove());

const ANSWER_V1 = 'An older answer.';
const ANSWER_V2 = [
  '# Plan',
  '',
  'Steps with `code` and a [link](https://example.com):',
  '',
  '1. first',
  '2. second',
  '',
  '```ts',
  'const answer = 42;',
  '```',
  '',
  '> a quote of its own',
].join('\n');

const chat = {
  name: 'Plans for / the "week"',
  messages: [
    {
      id: 'u1',
      role: 'user',
      parts: [{ type: 'text', text: 'Make a plan\nfor the week' }],
      metadata: {
        orlune: {
          sentAt: '2026-12-16T10:30:00.000Z',
          attachments: [
            { localPath: '/home/u/notes.txt', name: 'notes.txt', kind: 'file' },
            { localPath: '/home/u/a `b`.png', name: 'a `b`.png', kind: 'image' },
          ],
        },
      },
    },
    {
      id: 'a1',
      role: 'assistant',
      parts: [
        { type: 'reasoning', text: 'First think.\n\nThen answer.' },
        { type: 'text', text: ANSWER_V2 },
      ],
      metadata: {
        previousVersions: [[{ type: 'text', text: ANSWER_V1 }]],
        a2a: {
          reasoningSteps: [
            { kind: 'text', text: 'First think.\n\nThen answer.' },
            { kind: 'data', id: 't1', name: 'search_web' },
            { kind: 'data', id: 't2', name: 'read_file' },
          ],
        },
        orlune: { requestError: 'Task failed\nafter a while' },
      },
    },
  ] as UIMessage[],
};

interface ReadTurn {
  heading: string;
  reasoning: string;
  tools: string[];
  answer: Content[];
  attachments: string[];
  error: string;
}

/** Strips positions, so trees parsed from different places compare equal. */
function bare<T>(node: T): T {
  return JSON.parse(
    JSON.stringify(node, (key, value: unknown) => (key === 'position' ? undefined : value)),
  ) as T;
}

function plainText(node: Content | Root): string {
  if ('value' in node && typeof node.value === 'string') return node.value;
  return 'children' in node ? (node.children as Content[]).map(plainText).join('') : '';
}

/** Reads an exported file back into its title and turns. */
function readExport(markdown: string): { title: string; turns: ReadTurn[] } {
  const tree = fromMarkdown(markdown);
  let title = '';
  const turns: ReadTurn[] = [];
  let inDetails = false;
  for (const node of tree.children) {
    const turn = turns.at(-1);
    // The document's own headings: the title first, then one per turn naming its role; an
    // answer's headings stay part of the answer.
    if (node === tree.children[0] && node.type === 'heading' && node.depth === 1)
      title = plainText(node);
    else if (
      node.type === 'heading' &&
      node.depth === 2 &&
      /^(User|Agent)( · |$)/.test(plainText(node))
    ) {
      turns.push({
        heading: plainText(node),
        reasoning: '',
        tools: [],
        answer: [],
        attachments: [],
        error: '',
      });
    } else if (!turn) throw new Error(`content before the first turn: ${node.type}`);
    else if (node.type === 'html' && node.value.startsWith('<details>')) inDetails = true;
    else if (node.type === 'html' && node.value === '</details>') inDetails = false;
    else if (inDetails && node.type === 'blockquote') {
      turn.reasoning = node.children.map(plainText).join('\n\n');
    } else if (node.type === 'list' && plainText(node).startsWith('Tool: ')) {
      turn.tools = node.children.map((item) => plainText(item).replace(/^Tool: /, ''));
    } else if (node.type === 'paragraph' && plainText(node).startsWith('Attachments: ')) {
      turn.attachments = node.children.flatMap((child) =>
        child.type === 'inlineCode' ? [child.value] : [],
      );
    } else if (
      node.type === 'paragraph' &&
      node.children[0]?.type === 'strong' &&
      plainText(node.children[0]) === 'Error:'
    ) {
      turn.error = plainText(node).replace(/^Error: /, '');
    } else turn.answer.push(bare(node));
  }
  return { title, turns };
}

const markdownOf = (text: string) => bare(fromMarkdown(text).children);

describe('exporting a chat', () => {
  it('writes the chat as shown to the file chosen in the save dialog, and reads back the same chat', async () => {
    shell.answer('dialog.save', () => '/home/u/plans.md');
    // The first answer is on screen in its older version... then in its newest.
    for (const [shown, answer] of [
      [1, ANSWER_V1],
      [2, ANSWER_V2],
    ] as const) {
      shell.calls.length = 0;
      await expect(exportChat(chat, new Map([['a1', shown]]), i18next.t, 'en')).resolves.toBe(true);
      const dialog = shell.calls.find((call) => call.cmd === 'dialog.save');
      expect(dialog?.args).toMatchObject({
        defaultPath: 'Plans for _ the _week_.md',
        title: 'Save chat',
      });
      const saved = shell.calls.find((call) => call.cmd === 'save_text_file');
      expect(saved?.args.path).toBe('/home/u/plans.md');

      const read = readExport(String(saved?.args.contents));
      expect(read.title).toBe(chat.name);
      expect(read.turns).toHaveLength(2);
      const [user, agent] = read.turns;
      expect(user?.heading).toMatch(/^User · Dec 16, 2026, \d{1,2}:30/);
      expect(user?.answer).toEqual(markdownOf('Make a plan\nfor the week'));
      expect(user?.attachments).toEqual(['notes.txt', 'a `b`.png']);
      expect(agent?.heading).toBe('Agent');
      expect(agent?.reasoning).toBe('First think.\n\nThen answer.');
      expect(agent?.tools).toEqual(['search_web', 'read_file']);
      expect(agent?.answer).toEqual(markdownOf(answer));
      expect(agent?.error).toBe('Task failed after a while');
    }
  });

  it('writes nothing when the dialog is closed without a choice', async () => {
    shell.answer('dialog.save', () => null);
    await expect(exportChat(chat, new Map(), i18next.t, 'en')).resolves.toBe(false);
    expect(shell.commands()).not.toContain('save_text_file');
  });

  it('passes on the shell refusing to write', async () => {
    shell.answer('dialog.save', () => '/home/u/plans.md');
    shell.failNext('save_text_file', 'Permission denied');
    await expect(exportChat(chat, new Map(), i18next.t, 'en')).rejects.toThrow('Permission denied');
  });

  it.each([
    ['a/b\\c:d', 'a_b_c_d.md'],
    ['   ', 'chat.md'],
    ['..hidden', 'hidden.md'],
    ['ж'.repeat(100), `${'ж'.repeat(80)}.md`],
  ])('names the file of %j %j', (title, name) => {
    expect(exportFileName(title)).toBe(name);
  });
});
