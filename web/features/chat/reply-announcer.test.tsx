// @vitest-environment jsdom
// The live region of the chat: what a screen reader hears while a reply starts, streams, and ends
// or fails, read from the region's text after each state of the chat.
import { act, cleanup, render } from '@testing-library/react';
import type { ChatStatus, UIMessage } from 'ai';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { ANNOUNCE_GAP_MS, spokenText } from './reply-announcements';
import { ReplyAnnouncer } from './reply-announcer';
import { chatEn, chatRu } from './translations';

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const question: UIMessage = { id: 'q', role: 'user', parts: [{ type: 'text', text: 'Вопрос' }] };
const earlier: UIMessage = {
  id: 'a0',
  role: 'assistant',
  parts: [{ type: 'text', text: 'Прежний ответ.' }],
};
const reply = (text: string): UIMessage => ({
  id: 'a1',
  role: 'assistant',
  parts: [{ type: 'text', text }],
});

function announcer() {
  let props: { status: ChatStatus; messages: UIMessage[]; error: Error | undefined } = {
    status: 'ready',
    messages: [earlier],
    error: undefined,
  };
  const view = render(<ReplyAnnouncer {...props} />);
  const region = () => view.container.querySelector('[data-reply-announcer]');
  return {
    region,
    said: () => region()?.textContent ?? '',
    to(status: ChatStatus, messages: UIMessage[], error?: Error) {
      props = { status, messages, error };
      view.rerender(<ReplyAnnouncer {...props} />);
    },
  };
}

describe('reply announcements', () => {
  it('is a polite status region that says nothing about what the chat already held', () => {
    const chat = announcer();
    expect(chat.region()?.getAttribute('role')).toBe('status');
    expect(chat.region()?.getAttribute('aria-live')).toBe('polite');
    expect(chat.said()).toBe('');
  });

  it('says the reply started, reads sealed blocks at most once per gap, then says it finished', () => {
    const chat = announcer();
    chat.to('submitted', [earlier, question]);
    expect(chat.said()).toBe('Агент начал отвечать');

    // The first paragraph is sealed once the second begins; it waits for the gap after the start.
    chat.to('streaming', [earlier, question, reply('Первый **абзац**.\n\nВто')]);
    expect(chat.said()).toBe('Агент начал отвечать');
    act(() => vi.advanceTimersByTime(ANNOUNCE_GAP_MS));
    expect(chat.said()).toBe('Первый абзац.');

    // Another sealed block inside the gap waits for it; the text still being written is not read.
    chat.to('streaming', [earlier, question, reply('Первый **абзац**.\n\nВторой.\n\nТре')]);
    expect(chat.said()).toBe('Первый абзац.');
    act(() => vi.advanceTimersByTime(ANNOUNCE_GAP_MS));
    expect(chat.said()).toBe('Второй.');

    chat.to('ready', [earlier, question, reply('Первый **абзац**.\n\nВторой.\n\nТретий.')]);
    expect(chat.said()).toBe('Третий. Ответ готов');
  });

  it('says the error of a failed reply', () => {
    const chat = announcer();
    chat.to('submitted', [earlier, question]);
    chat.to('error', [earlier, question], new Error('Агент недоступен'));
    expect(chat.said()).toBe('Ответ не удался: Агент недоступен');
  });

  it('reads each new block once, and the same words again when a later reply ends', () => {
    const chat = announcer();
    chat.to('submitted', [earlier, question]);
    chat.to('ready', [earlier, question, reply('Готово.')]);
    expect(chat.said()).toBe('Готово. Ответ готов');
    chat.to('submitted', [earlier, question, reply('Готово.'), question]);
    chat.to('ready', [earlier, question, reply('Готово.'), question]);
    expect(chat.said()).toBe('Ответ готов');
    expect(chat.region()?.querySelectorAll('span')).toHaveLength(1);
  });
});

describe('spoken text', () => {
  it.each([
    ['**bold** and _italic_', 'bold and italic'],
    ['see [the docs](https://x.test/a) now', 'see the docs now'],
    ['# Title\n\n> quoted `code`', 'Title quoted code'],
  ])('of %j is %j', (markdown, spoken) => {
    expect(spokenText(markdown)).toBe(spoken);
  });
});
