// @vitest-environment jsdom
// The message list drawn from chat messages as the chat controller holds them.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { ChatStatus, UIMessage } from 'ai';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import type { ReactNode } from 'react';
import i18n from 'i18next';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { placeholderBubbleCount } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { chatEn, chatRu } from '../translations';
import * as content from './message-content';
import { fileUrlOf, mimeTypeOf } from './message-content';
import { COPIED_NOTE_MS, blocksOfText } from './message-item';
import { MessageList, type MessageListProps } from './message-list';

// Counts how often each message is drawn: every draw reads the message's versions once.
vi.mock('./message-content', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./message-content')>();
  return { ...actual, messageVersions: vi.fn(actual.messageVersions) };
});

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
  delete window.__ORLUNE__;
});

function user(id: string, text: string, metadata?: unknown): UIMessage {
  return { id, role: 'user', parts: [{ type: 'text', text }], metadata };
}

function answer(id: string, parts: UIMessage['parts'], metadata?: unknown): UIMessage {
  return { id, role: 'assistant', parts, metadata };
}

const baseProps: MessageListProps = {
  messages: [],
  status: 'ready',
  error: undefined,
  agent: { name: 'Орлан' },
  regenerate: () => {},
  historyLoadingInitial: false,
  historySkeletonCount: 0,
  chatId: 'chat-1',
};

const keepPreference = () => {};

// A theme that stays the same object across redraws, as the app's does.
function Themed({ children }: { children: ReactNode }) {
  return (
    <ThemeProvider preference="light" onPreferenceChange={keepPreference}>
      {children}
    </ThemeProvider>
  );
}

function renderList(props: Partial<MessageListProps>) {
  const all = { ...baseProps, ...props };
  const view = render(<MessageList {...all} />, { wrapper: Themed });
  return {
    ...view,
    update: (next: Partial<MessageListProps>) => view.rerender(<MessageList {...all} {...next} />),
  };
}

function messageElement(id: string): HTMLElement {
  const element = document.querySelector<HTMLElement>(`[data-message="${id}"]`);
  if (!element) throw new Error(`message ${id} is not drawn`);
  return element;
}

function reasoningLabel(id: string): string {
  return messageElement(id).querySelector('[data-reasoning-label]')?.textContent ?? '';
}

describe('versions', () => {
  const regenerated = answer('a1', [{ type: 'text', text: 'Третий ответ' }], {
    previousVersions: [
      [
        { type: 'reasoning', text: 'первые мысли' },
        { type: 'text', text: 'Первый ответ' },
      ],
      [{ type: 'text', text: 'Второй ответ' }],
    ],
    a2a: { reasoningDurationSec: 4.4 },
  });

  it('a reply regenerated twice shows 3 of 3 and walks back to the earlier texts', () => {
    renderList({ messages: [user('u1', 'Привет'), regenerated] });
    expect(screen.getByText('3 из 3')).toBeTruthy();
    expect(screen.getByText('Третий ответ')).toBeTruthy();
    expect(reasoningLabel('a1')).toBe('Думал 4 сек.');
    const previous = screen.getByRole('button', { name: 'Предыдущая версия' });
    const next = screen.getByRole('button', { name: 'Следующая версия' });
    expect(previous.hasAttribute('disabled')).toBe(false);
    expect(next.hasAttribute('disabled')).toBe(true);
    // The retry is offered on the newest version only.
    expect(screen.getByRole('button', { name: 'Повторить' })).toBeTruthy();

    fireEvent.click(previous);
    expect(screen.getByText('2 из 3')).toBeTruthy();
    expect(screen.getByText('Второй ответ')).toBeTruthy();
    expect(screen.queryByText('Третий ответ')).toBeNull();
    expect(reasoningLabel('a1')).toBe('Думал');
    expect(screen.queryByRole('button', { name: 'Повторить' })).toBeNull();

    fireEvent.click(previous);
    expect(screen.getByText('1 из 3')).toBeTruthy();
    expect(screen.getByText('Первый ответ')).toBeTruthy();
    expect(reasoningLabel('a1')).toBe('Думал');
    expect(previous.hasAttribute('disabled')).toBe(true);
  });

  it('returns to the newest version when another version arrives', () => {
    const view = renderList({ messages: [user('u1', 'Привет'), regenerated] });
    fireEvent.click(screen.getByRole('button', { name: 'Предыдущая версия' }));
    expect(screen.getByText('2 из 3')).toBeTruthy();
    const fourth = answer('a1', [{ type: 'text', text: 'Четвёртый ответ' }], {
      previousVersions: [
        ...(regenerated.metadata as { previousVersions: unknown[] }).previousVersions,
        regenerated.parts,
      ],
    });
    view.update({ messages: [user('u1', 'Привет'), fourth] });
    expect(screen.getByText('4 из 4')).toBeTruthy();
    expect(screen.getByText('Четвёртый ответ')).toBeTruthy();
  });

  it('a user message has no version switcher', () => {
    renderList({ messages: [user('u1', 'Привет')] });
    expect(screen.queryByRole('button', { name: 'Предыдущая версия' })).toBeNull();
  });
});

describe('reasoning block', () => {
  it('a reply without reasoning reads "Думал" and has no chevron', () => {
    renderList({
      messages: [user('u1', 'Привет'), answer('a1', [{ type: 'text', text: 'Ответ' }])],
    });
    expect(reasoningLabel('a1')).toBe('Думал');
    expect(messageElement('a1').querySelector('[data-chevron]')).toBeNull();
  });

  it('shimmers while streaming, opens when thinking arrives and closes when the reply ends', async () => {
    const first = user('u1', 'Привет');
    const view = renderList({
      messages: [first, answer('a1', [])],
      status: 'streaming',
    });
    expect(reasoningLabel('a1')).toBe('Думаю');
    expect(messageElement('a1').querySelector('[data-shimmer]')).not.toBeNull();
    expect(messageElement('a1').querySelector('[data-chevron]')).toBeNull();
    // No action row under the reply while it is written; the user's message keeps its own.
    expect(messageElement('a1').querySelector('button[aria-label="Копировать"]')).toBeNull();
    expect(messageElement('u1').querySelector('button[aria-label="Копировать"]')).not.toBeNull();

    view.update({
      messages: [
        first,
        answer('a1', [
          { type: 'reasoning', text: 'Ищу\nв документах' },
          { type: 'text', text: '**Нашёл**' },
        ]),
      ],
      status: 'streaming',
    });
    const header = () => messageElement('a1').querySelector('[data-reasoning] > button');
    await waitFor(() => expect(header()?.getAttribute('aria-expanded')).toBe('true'));
    expect(await screen.findByText('Ищу в документах')).toBeTruthy();
    // Markdown already while streaming: the growing block is drawn as it stands.
    expect(messageElement('a1').querySelector('strong')?.textContent).toBe('Нашёл');

    view.update({
      messages: [
        first,
        answer('a1', [
          { type: 'reasoning', text: 'Ищу\nв документах' },
          { type: 'text', text: '**Нашёл**' },
        ]),
      ],
      status: 'ready',
    });
    await waitFor(() => expect(header()?.getAttribute('aria-expanded')).toBe('false'));
    expect(messageElement('a1').querySelector('[data-shimmer]')).toBeNull();
    expect(reasoningLabel('a1')).toMatch(/^Думал \d+ сек\.$/);
    // Markdown once the reply has ended.
    expect(messageElement('a1').querySelector('strong')?.textContent).toBe('Нашёл');
    expect(messageElement('a1').querySelector('button[aria-label="Копировать"]')).not.toBeNull();
  });

  it('a tool step that failed shows the red error badge and its texts under the JSON', async () => {
    const response = {
      isError: true,
      content: [
        { type: 'text', text: 'Нет ' },
        { type: 'image', data: 'x' },
        { type: 'text', text: 'доступа' },
      ],
    };
    renderList({
      messages: [
        user('u1', 'Прочитай'),
        answer('a1', [{ type: 'text', text: 'Не вышло' }], {
          a2a: {
            reasoningSteps: [
              { kind: 'text', text: 'Читаю ' },
              { kind: 'text', text: 'файл' },
              { kind: 'data', id: 'call-1', name: 'read_file', response, isUpdated: true },
            ],
          },
        }),
      ],
    });
    const block = messageElement('a1');
    fireEvent.click(screen.getByRole('button', { name: /Думал/ }));
    expect(await screen.findByText('Читаю файл')).toBeTruthy();
    const tool = block.querySelector('[data-tool="call-1"]');
    expect(tool?.getAttribute('data-status')).toBe('error');
    expect(tool?.querySelector('[data-badge="error"]')?.textContent).toBe('Ошибка');
    fireEvent.click(screen.getByText('read_file'));
    expect(await screen.findByText('Нет доступа')).toBeTruthy();
    expect(tool?.querySelector('code')?.textContent).toBe(JSON.stringify(response, null, 2));
  });
});

describe('errors', () => {
  it('a failed first message shows its error under the user message without a retry', () => {
    renderList({
      messages: [user('u1', 'Привет')],
      status: 'error',
      error: new Error('Agent is unavailable'),
    });
    const bubble = messageElement('u1').querySelector('[data-error-bubble]');
    expect(bubble?.textContent).toBe('Agent is unavailable');
    expect(screen.queryByRole('button', { name: 'Повторить' })).toBeNull();
  });

  it('a failed reply carries the error under the answer with a retry that regenerates', () => {
    const regenerate = vi.fn();
    renderList({
      messages: [
        user('u1', 'Привет'),
        answer('a1', [{ type: 'text', text: 'Част' }]),
        user('u2', 'Ещё'),
      ],
      status: 'error',
      error: new Error('Task failed'),
      regenerate,
    });
    expect(messageElement('a1').querySelector('[data-error-bubble]')?.textContent).toBe(
      'Task failed',
    );
    expect(messageElement('u2').querySelector('[data-error-bubble]')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Повторить' }));
    expect(regenerate).toHaveBeenCalledTimes(1);
  });

  it('a recorded request error shows under its message; an error with no messages stands alone', () => {
    const view = renderList({
      messages: [user('u1', 'Привет', { orlune: { requestError: '  Не отправлено  ' } })],
    });
    expect(messageElement('u1').querySelector('[data-error-bubble]')?.textContent).toBe(
      'Не отправлено',
    );
    view.update({ messages: [], status: 'error', error: new Error('Boom') });
    expect(screen.getByRole('alert').textContent).toBe('Boom');
  });
});

describe('copy', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  });

  it('copies both text parts separated by a blank line and shows the note for a while', async () => {
    const writeText = vi.fn<(text: string) => Promise<void>>(() => Promise.resolve());
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    renderList({
      messages: [
        user('u1', 'Привет'),
        answer('a1', [
          { type: 'text', text: '  Первая часть' },
          { type: 'reasoning', text: 'мысли' },
          { type: 'text', text: 'Вторая часть \n' },
        ]),
      ],
    });
    const buttons = screen.getAllByRole('button', { name: 'Копировать' });
    fireEvent.click(buttons[1] as HTMLElement);
    expect(writeText).toHaveBeenCalledWith('Первая часть\n\nВторая часть');
    const note = messageElement('a1').querySelector('[role="status"]');
    expect(note?.getAttribute('aria-live')).toBe('polite');
    expect(note?.textContent).toBe('Скопировано');
    act(() => vi.advanceTimersByTime(COPIED_NOTE_MS - 1));
    expect(note?.textContent).toBe('Скопировано');
    act(() => vi.advanceTimersByTime(1));
    expect(note?.textContent).toBe('');
  });

  it.each([
    ['ru', 'Копировать код', 'Скопировано'],
    ['en', 'Copy code', 'Copied'],
  ])(
    'a code block of an answer names its language and copies its code (%s)',
    async (language, label, note) => {
      await i18n.changeLanguage(language);
      const writeText = vi.fn<(text: string) => Promise<void>>(() => Promise.resolve());
      vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
      try {
        renderList({
          messages: [
            user('u1', 'Привет'),
            answer('a1', [
              { type: 'text', text: 'Код:\n\n```python\nprint(1)\n```\n\n```\nplain\n```' },
            ]),
          ],
        });
        const blocks = [...messageElement('a1').querySelectorAll<HTMLElement>('[data-language]')];
        expect(
          blocks.map((block) => block.querySelector('[data-code-language]')?.textContent),
        ).toEqual(['python', 'plaintext']);
        const copy = screen.getAllByRole('button', { name: label })[0] as HTMLElement;
        copy.focus();
        expect(document.activeElement).toBe(copy);
        fireEvent.click(copy);
        expect(writeText).toHaveBeenCalledWith('print(1)');
        const status = blocks[0]?.querySelector('[role="status"]');
        expect(status?.getAttribute('aria-live')).toBe('polite');
        expect(status?.textContent).toBe(note);
        expect(blocks[1]?.querySelector('[role="status"]')?.textContent).toBe('');
      } finally {
        await i18n.changeLanguage('ru');
      }
    },
  );

  it('writes nothing for a message without text and ignores a failing clipboard', () => {
    const writeText = vi.fn(() => Promise.reject(new Error('denied')));
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    renderList({
      messages: [user('u1', 'Привет'), answer('a1', [{ type: 'reasoning', text: 'мысли' }])],
    });
    const [ofUser, ofAnswer] = screen.getAllByRole('button', { name: 'Копировать' });
    fireEvent.click(ofAnswer as HTMLElement);
    expect(writeText).not.toHaveBeenCalled();
    fireEvent.click(ofUser as HTMLElement);
    expect(writeText).toHaveBeenCalledWith('Привет');
  });
});

describe('attachments', () => {
  it('a zero-width-space message with one picture shows the picture and no text bubble', async () => {
    const png =
      'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
    const reads: unknown[] = [];
    window.__ORLUNE__ = {
      invoke: (cmd, args) => {
        reads.push([cmd, args]);
        return cmd === 'read_file_base64' ? Promise.resolve(png) : Promise.reject(new Error(cmd));
      },
      listen: () => Promise.resolve(() => {}),
    };
    const created: Blob[] = [];
    const revoke = vi.fn();
    vi.stubGlobal('URL', {
      ...URL,
      createObjectURL: (blob: Blob) => {
        created.push(blob);
        return `blob:picture-${created.length}`;
      },
      revokeObjectURL: revoke,
    });
    const view = renderList({
      messages: [
        user('u1', '\u200B', {
          orlune: {
            attachments: [{ localPath: '/home/me/cat.PNG', name: 'cat.PNG', kind: 'image' }],
          },
        }),
      ],
    });
    const picture = await screen.findByRole('img');
    expect(picture.getAttribute('src')).toBe('blob:picture-1');
    expect(created[0]?.type).toBe('image/png');
    expect(reads).toEqual([['read_file_base64', { path: '/home/me/cat.PNG' }]]);
    expect(messageElement('u1').querySelector('[data-bubble="user"]')).toBeNull();
    view.unmount();
    expect(revoke).toHaveBeenCalledWith('blob:picture-1');
  });

  it('a picture that cannot be read, and any other file, is a file chip with its name', async () => {
    window.__ORLUNE__ = {
      invoke: () => Promise.reject(new Error('no such file')),
      listen: () => Promise.resolve(() => {}),
    };
    renderList({
      messages: [
        user('u1', 'Смотри', {
          orlune: {
            attachments: [
              { localPath: '/tmp/gone.jpg', name: 'gone.jpg', kind: 'image' },
              { localPath: 'C:\\docs\\report.pdf', name: 'report.pdf', kind: 'file' },
            ],
          },
        }),
      ],
    });
    await waitFor(() =>
      expect(document.querySelectorAll('[data-attachment="file"]').length).toBe(2),
    );
    expect(screen.getByText('gone.jpg')).toBeTruthy();
    expect(screen.getByText('report.pdf')).toBeTruthy();
    expect(screen.getByText('Смотри')).toBeTruthy();
  });

  it.each([
    ['/home/me/a b.txt', 'file:///home/me/a b.txt'],
    ['C:\\docs\\report.pdf', 'file:///C:/docs/report.pdf'],
    ['file:///already/there', 'file:///already/there'],
  ])('opens %s as %s', (path, url) => {
    expect(fileUrlOf(path)).toBe(url);
  });

  it.each([
    ['a.JPEG', 'image/jpeg'],
    ['notes.txt', 'text/plain'],
    ['archive.tar.gz', 'application/octet-stream'],
    ['README', 'application/octet-stream'],
  ])('%s is read as %s', (name, type) => {
    expect(mimeTypeOf(name)).toBe(type);
  });
});

describe('what the list shows', () => {
  it('a chat with 20 anchors shows 24 placeholders while its history loads', () => {
    const view = renderList({
      historyLoadingInitial: true,
      historySkeletonCount: placeholderBubbleCount(20),
    });
    const bubbles = document.querySelectorAll('[data-placeholder]');
    expect(bubbles.length).toBe(24);
    expect(bubbles[0]?.getAttribute('data-placeholder')).toBe('right');
    expect(bubbles[1]?.getAttribute('data-placeholder')).toBe('left');
    expect(document.querySelector('[data-greeting]')).toBeNull();
    view.update({ historyLoadingInitial: true, historySkeletonCount: 40 });
    expect(document.querySelectorAll('[data-placeholder]').length).toBe(24);
    view.update({ historyLoadingInitial: false, historySkeletonCount: 24 });
    expect(document.querySelectorAll('[data-placeholder]').length).toBe(0);
  });

  it.each<[string, Partial<MessageListProps>, boolean]>([
    ['a new chat', { chatId: undefined }, true],
    ['an open chat', { chatId: 'c1' }, false],
    ['no agent', { chatId: undefined, agent: undefined }, false],
    [
      'a failed request',
      { chatId: undefined, status: 'error' as ChatStatus, error: new Error('x') },
      false,
    ],
    [
      'a loading history',
      { chatId: undefined, historyLoadingInitial: true, historySkeletonCount: 2 },
      false,
    ],
  ])('greeting for %s: %s', (_case, props, shown) => {
    renderList(props);
    expect(screen.queryByText('Здравствуйте, я Орлан') !== null).toBe(shown);
  });

  it.each([
    ['', ['']],
    ['one line', ['one line']],
    ['first\n\nsecond', ['first\n\n', 'second']],
    ['a\nb\n\nc\n\n\n\nd', ['a\nb\n\n', 'c\n\n\n\n', 'd']],
    ['ends with a blank line\n\n', ['ends with a blank line\n\n']],
    ['\n\nstarts with one', ['\n\n', 'starts with one']],
    ['```\ncode\n\nmore code\n```', ['```\ncode\n\n', 'more code\n```']],
  ])('the streaming text %j is cut after its blank lines', (text, blocks) => {
    expect(blocksOfText(text)).toEqual(blocks);
    expect(blocksOfText(text).join('')).toBe(text);
  });

  it('a streaming reply draws its closed blocks once and only its last block on an update', () => {
    const first = user('u1', 'Привет');
    const earlier = '# Первый\n\nВторой **абзац**.\n\n';
    const view = renderList({
      messages: [first, answer('a1', [{ type: 'text', text: `${earlier}Тре` }])],
      status: 'streaming',
    });
    const bubble = () => {
      const element = messageElement('a1').querySelector('[data-bubble="assistant"]');
      if (!element) throw new Error('the reply has no text bubble');
      return element;
    };
    const blocks = () => [...messageElement('a1').querySelectorAll('[data-markdown-block]')];
    const tail = () => messageElement('a1').querySelector('[data-markdown-tail]')?.textContent;
    const finished = blocks();
    expect(finished.map((block) => block.innerHTML)).toEqual([
      expect.stringMatching(/^<h2[^>]*>Первый<\/h2>$/),
      expect.stringMatching(/^<p[^>]*>Второй <strong[^>]*>абзац<\/strong>.<\/p>$/),
    ]);
    expect(tail()).toBe('Тре');
    const changed: Node[] = [];
    const observer = new MutationObserver((records) => {
      for (const record of records) changed.push(record.target);
    });
    observer.observe(bubble(), { childList: true, subtree: true, characterData: true });

    view.update({
      messages: [first, answer('a1', [{ type: 'text', text: `${earlier}Третий абзац.\n\nЧет` }])],
      status: 'streaming',
    });
    observer.takeRecords().forEach((record) => changed.push(record.target));
    observer.disconnect();
    expect(blocks().map((block) => block.textContent)).toEqual([
      'Первый',
      'Второй абзац.',
      'Третий абзац.',
    ]);
    expect(tail()).toBe('Чет');
    // The finished blocks are the same elements, untouched.
    expect(blocks().slice(0, 2)).toEqual(finished);
    expect(changed.filter((node) => finished.some((block) => block.contains(node)))).toEqual([]);
  });

  it('draws only the last message again while a reply streams', () => {
    const first = user('u1', 'Привет');
    const view = renderList({
      messages: [first, answer('a1', [{ type: 'text', text: 'О' }])],
      status: 'streaming',
    });
    const drawn = vi.mocked(content.messageVersions);
    drawn.mockClear();
    view.update({
      messages: [first, answer('a1', [{ type: 'text', text: 'Ответ' }])],
      status: 'streaming',
      regenerate: () => {},
    });
    const renders = drawn.mock.calls.map(([message]) => message.id);
    expect(renders.length).toBeGreaterThan(0);
    expect(renders.filter((id) => id !== 'a1')).toEqual([]);
  });
});
