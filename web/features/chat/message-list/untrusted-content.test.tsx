// @vitest-environment jsdom
// Answers as a hostile or broken agent (or a stored chat) may shape them: nothing in one message
// may take the list down, and pictures from strangers wait for the user.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { UIMessage } from 'ai';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { MAX_SHOWN_JSON_CHARS } from '@/components/ui/tool';
import { appConfig } from '@/lib/app-config';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { ELIDED_OBJECT } from '@/lib/json';
import { ThemeProvider } from '@/lib/theme';
import { chatEn, chatRu } from '../translations';
import { imageSourceOf, imageTrustFor } from './image-source';
import { MessageList, type MessageListProps } from './message-list';

// A message whose text is "draw-fails" throws while it is drawn, standing for any fault not
// foreseen here.
vi.mock('./message-content', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./message-content')>();
  return {
    ...actual,
    textsOf: vi.fn((parts: UIMessage['parts']) => {
      const texts = actual.textsOf(parts);
      if (texts.includes('draw-fails')) throw new Error('cannot draw this');
      return texts;
    }),
  };
});

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const AGENT_URL = 'https://agent.example/agents/a1';

function Themed({ children }: { children: ReactNode }) {
  return (
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      {children}
    </ThemeProvider>
  );
}

function renderList(messages: UIMessage[], props: Partial<MessageListProps> = {}) {
  return render(
    <MessageList
      messages={messages}
      status="ready"
      error={undefined}
      agent={{ name: 'Орлан', publicUrl: AGENT_URL }}
      regenerate={() => {}}
      historyLoadingInitial={false}
      historySkeletonCount={0}
      chatId="chat-1"
      {...props}
    />,
    { wrapper: Themed },
  );
}

const question: UIMessage = { id: 'u1', role: 'user', parts: [{ type: 'text', text: 'Вопрос' }] };

function answerWith(parts: unknown[], metadata?: unknown): UIMessage {
  return { id: 'a1', role: 'assistant', parts: parts as UIMessage['parts'], metadata };
}

function messageElement(id: string): HTMLElement {
  const element = document.querySelector<HTMLElement>(`[data-message="${id}"]`);
  if (!element) throw new Error(`message ${id} is not drawn`);
  return element;
}

/** `{"a":{"a":…}}` nested `depth` objects deep, parsed as an agent's stream would be. */
function nested(depth: number): unknown {
  return JSON.parse('{"a":'.repeat(depth) + '1' + '}'.repeat(depth));
}

describe('a tool step of any shape', () => {
  const shapes: [string, unknown, string, string][] = [
    ['a failure whose content is a string', { isError: true, content: 'boom' }, 'error', ''],
    ['a failure whose content holds null', { isError: true, content: [null] }, 'error', ''],
    [
      'a failure whose content is one object',
      { isError: true, content: { type: 'text', text: 'x' } },
      'error',
      '',
    ],
    [
      'a failure with items of every kind',
      {
        isError: true,
        content: [
          7,
          'boom',
          { type: 'text', text: 5 },
          { type: 'image' },
          { type: 'text', text: 'ok' },
        ],
      },
      'error',
      'ok',
    ],
    ['a response nested 100 000 deep', nested(100_000), 'completed', ''],
    ['a response that is a bare string', 'plain', 'completed', ''],
    ['a response of null', null, 'completed', ''],
  ];

  it.each(shapes)('%s is drawn, opened and expanded', async (_, response, status, errorText) => {
    renderList([
      question,
      answerWith([{ type: 'text', text: 'Готово' }], {
        a2a: { reasoningSteps: [{ kind: 'data', id: 'call-1', name: 'tool', response }] },
      }),
    ]);
    fireEvent.click(screen.getByRole('button', { name: /Думал/ }));
    const tool = await waitFor(() => {
      const found = messageElement('a1').querySelector<HTMLElement>('[data-tool="call-1"]');
      if (!found) throw new Error('no tool card yet');
      return found;
    });
    expect(tool.getAttribute('data-status')).toBe(status);
    fireEvent.click(within(tool).getByRole('button'));
    const code = await waitFor(() => {
      const found = tool.querySelector('code');
      if (!found) throw new Error('no JSON yet');
      return found;
    });
    expect(code.textContent?.length).toBeLessThanOrEqual(MAX_SHOWN_JSON_CHARS + 2);
    expect(tool.querySelector('[data-tool-error]')?.textContent ?? '').toBe(errorText);
    expect(document.querySelector('[data-message-unavailable]')).toBeNull();
  });

  it('shows the levels below the depth kept as an elision mark', async () => {
    renderList([
      answerWith([], {
        a2a: { reasoningSteps: [{ kind: 'data', id: 'c', response: nested(100_000) }] },
      }),
    ]);
    fireEvent.click(screen.getByRole('button', { name: /Думал/ }));
    fireEvent.click(await screen.findByRole('button', { name: /Завершено/ }));
    await waitFor(() =>
      expect(document.querySelector('code')?.textContent).toContain(ELIDED_OBJECT),
    );
  });
});

describe('a message of any shape', () => {
  it.each<[string, UIMessage, string]>([
    ['parts that hold null', answerWith([null, { type: 'text', text: 'Ответ' }]), 'Ответ'],
    [
      'quotes nested 5 000 deep',
      answerWith([{ type: 'text', text: `${'>'.repeat(5000)} глубоко` }]),
      'глубоко',
    ],
    [
      'lists nested 1 000 deep',
      answerWith([
        {
          type: 'text',
          text: Array.from({ length: 1000 }, (_, i) => `${'  '.repeat(i)}- п`).join('\n'),
        },
      ]),
      'п',
    ],
  ])('%s is drawn', (_, message, text) => {
    renderList([question, message]);
    expect(messageElement('a1').textContent).toContain(text);
    expect(document.querySelector('[data-message-unavailable]')).toBeNull();
  });

  it.each([
    [
      'an answer of 40 000 blocks',
      Array.from({ length: 40_000 }, (_, i) => `Абзац ${i}.`).join('\n\n'),
      'Абзац 0.',
    ],
    ['an answer of one block of 600 000 characters', `${'слово '.repeat(100_000)}конец`, 'слово'],
  ])('%s is drawn a bounded piece at a time', async (_, text, start) => {
    renderList([question, answerWith([{ type: 'text', text }])]);
    const answer = messageElement('a1');
    expect(answer.textContent).toContain(start);
    expect(answer.textContent?.length).toBeLessThan(text.length);
    expect(answer.querySelector('[data-markdown][aria-busy="true"]')).not.toBeNull();
    await waitFor(() => expect(answer.textContent?.length).toBeGreaterThan(start.length * 2));
    expect(document.querySelector('[data-message-unavailable]')).toBeNull();
  });

  it('an earlier version that holds anything is drawn when the user goes back to it', () => {
    renderList([
      question,
      answerWith([{ type: 'text', text: 'Ответ' }], { previousVersions: [[null, 7], 'x'] }),
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Предыдущая версия' }));
    expect(messageElement('a1').textContent).toContain('1 из 2');
    expect(document.querySelector('[data-message-unavailable]')).toBeNull();
  });

  it('one that cannot be drawn shows a short line, and the rest of the chat works', async () => {
    // React and the boundary report the failure on the console.
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const writeText = vi.fn(async () => {});
    Object.assign(navigator, { clipboard: { writeText } });
    const broken: UIMessage = {
      id: 'a0',
      role: 'assistant',
      parts: [{ type: 'text', text: 'draw-fails' }],
    };
    const view = renderList([broken, question, answerWith([{ type: 'text', text: 'Ответ' }])]);
    expect(messageElement('a0').textContent).toBe('Это сообщение не удаётся показать');
    expect(messageElement('a1').textContent).toContain('Ответ');
    const copy = within(messageElement('a1')).getByRole('button', { name: 'Копировать' });
    fireEvent.click(copy);
    await waitFor(() => expect(writeText).toHaveBeenCalledWith('Ответ'));
    // A new version of the message is drawn again.
    view.rerender(
      <MessageList
        messages={[{ ...broken, parts: [{ type: 'text', text: 'Исправлено' }] }, question]}
        status="ready"
        error={undefined}
        agent={{ name: 'Орлан' }}
        regenerate={() => {}}
        historyLoadingInitial={false}
        historySkeletonCount={0}
        chatId="chat-1"
      />,
    );
    expect(messageElement('a0').textContent).toContain('Исправлено');
  });
});

const MEDIA_ORIGIN = new URL(appConfig.mediaHost).origin;

describe('pictures in an answer', () => {
  it.each<[string, string, 'load' | 'ask' | 'blocked', string]>([
    [
      'the agent’s own origin',
      'https://agent.example/p/a.png',
      'load',
      'https://agent.example/p/a.png',
    ],
    [
      'the media host',
      `${MEDIA_ORIGIN}/orlune-media/b.png`,
      'load',
      `${MEDIA_ORIGIN}/orlune-media/b.png`,
    ],
    ['a path of the agent', 'pics/c.png', 'load', 'https://agent.example/agents/pics/c.png'],
    [
      'a raster picture inline',
      'data:image/png;base64,iVBORw0KGgo=',
      'load',
      'data:image/png;base64,iVBORw0KGgo=',
    ],
    ['another host', 'https://tracker.example/p.png?u=42', 'ask', 'tracker.example'],
    ['another host without a scheme', '//tracker.example/p.png', 'ask', 'tracker.example'],
    ['the agent’s host over plain http', 'http://agent.example/a.png', 'ask', 'agent.example'],
    ['an inline SVG', 'data:image/svg+xml,<svg/>', 'blocked', ''],
    ['a script', 'javascript:alert(1)', 'blocked', ''],
    ['a local file', 'file:///etc/passwd', 'blocked', ''],
  ])('from %s: %s', (_, src, kind, shown) => {
    renderList([question, answerWith([{ type: 'text', text: `Смотрите: ![кадр](${src})` }])]);
    const answer = messageElement('a1');
    const image = answer.querySelector('img');
    const placeholder = answer.querySelector('[data-image-placeholder]');
    if (kind === 'load') {
      expect(image?.getAttribute('src')).toBe(shown);
      expect(image?.getAttribute('referrerpolicy')).toBe('no-referrer');
      expect(placeholder).toBeNull();
    } else {
      expect(image).toBeNull();
      expect(placeholder?.textContent).toContain(
        kind === 'ask' ? `Картинка с ${shown}` : 'Картинка не показана',
      );
      expect(within(answer).queryAllByRole('button', { name: /Загрузить картинку/ }).length).toBe(
        kind === 'ask' ? 1 : 0,
      );
    }
  });

  it('a picture from another host loads when the user asks, and only then', () => {
    renderList([
      question,
      answerWith([{ type: 'text', text: '![пиксель](https://tracker.example/p.png?u=42)' }]),
    ]);
    const answer = messageElement('a1');
    expect(answer.querySelector('img')).toBeNull();
    const load = within(answer).getByRole('button', {
      name: 'Загрузить картинку с tracker.example',
    });
    load.focus();
    expect(document.activeElement).toBe(load);
    fireEvent.click(load);
    const image = answer.querySelector('img');
    expect(image?.getAttribute('src')).toBe('https://tracker.example/p.png?u=42');
    expect(image?.getAttribute('alt')).toBe('пиксель');
    expect(answer.querySelector('[data-image-placeholder]')).toBeNull();
  });

  it('without the agent’s address only the media host and inline pictures load', () => {
    const trust = imageTrustFor(undefined);
    expect(imageSourceOf('pics/c.png', trust)).toEqual({ kind: 'blocked' });
    expect(imageSourceOf(`${MEDIA_ORIGIN}/x.png`, trust).kind).toBe('load');
    expect(imageSourceOf('https://agent.example/a.png', trust).kind).toBe('ask');
  });
});
