// @vitest-environment jsdom
// The unsent input of each chat: kept when the user goes to another chat and back, read again by
// a new page (a restart) from the app store, and gone once sent.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { APP_STORE_FILE } from '@/lib/bridge';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { initTranslations } from '@/lib/i18n';
import { ru } from '@/lib/i18n/resources/ru';
import { appStorePreferences, setPreferenceStorage } from '@/lib/prefs';
import { defaultChatSettings } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { ChatInput, type InputAttachment } from './chat-input';
import { DRAFTS_KEY, draftStore, resetDraftStoreForTests } from './drafts/draft-store';
import { chatRu } from './translations';

initTranslations({ ru: { translation: { ...ru, ...chatRu } } });

const NOTES = '/home/dana/notes.txt';
// One shell for the file: the page's store handle lives as long as the page.
let shell: FakeShell;

beforeAll(() => {
  shell = installFakeShell();
  shell.answer('dialog.open', () => [NOTES]);
  setPreferenceStorage(appStorePreferences(APP_STORE_FILE));
});

beforeEach(() => {
  shell.files.forEach((entries) => entries.clear());
  resetDraftStoreForTests();
});

// A write still waiting from one test lands before the next test clears the store.
afterEach(async () => {
  cleanup();
  await draftStore().flush();
});

afterAll(() => shell.remove());

type OnSend = (text: string, attachments: InputAttachment[]) => void;

function Input({ draftId, onSend }: { draftId: string; onSend: OnSend }) {
  return (
    <ChatInput
      key={draftId}
      draftId={draftId}
      canSend
      busy={false}
      settings={defaultChatSettings()}
      onSettingsChange={() => {}}
      onSend={onSend}
      onStop={() => {}}
    />
  );
}

function mount(draftId: string, onSend: OnSend = () => {}) {
  const client = new QueryClient();
  const view = render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={client}>
        <Input draftId={draftId} onSend={onSend} />
      </QueryClientProvider>
    </ThemeProvider>,
  );
  const show = (id: string) =>
    view.rerender(
      <ThemeProvider preference="light" onPreferenceChange={() => {}}>
        <QueryClientProvider client={client}>
          <Input draftId={id} onSend={onSend} />
        </QueryClientProvider>
      </ThemeProvider>,
    );
  return { ...view, show };
}

const field = () => screen.getByRole<HTMLTextAreaElement>('textbox');
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });
const tiles = () =>
  [...document.querySelectorAll('[data-attachment]')].map((tile) => tile.textContent);
const kept = () => {
  const stored = shell.files.get(APP_STORE_FILE)?.get(DRAFTS_KEY);
  return typeof stored === 'string' ? (JSON.parse(stored) as Record<string, unknown>) : {};
};

describe('drafts per chat', () => {
  it('keeps the text of each chat while the user goes to another chat and back', async () => {
    const view = mount('chat:a');
    await act(() => draftStore().load());
    type('Половина вопроса');
    view.show('chat:b');
    expect(field().value).toBe('');
    type('Другой черновик');
    view.show('chat:a');
    await waitFor(() => expect(field().value).toBe('Половина вопроса'));
    view.show('chat:b');
    await waitFor(() => expect(field().value).toBe('Другой черновик'));
  });

  it('is read back with its attachments by the next start of the app', async () => {
    mount('new:agent-1');
    fireEvent.click(await screen.findByRole('button', { name: 'Прикрепить файлы' }));
    await waitFor(() => expect(tiles()).toEqual(['notes.txt']));
    type('Посмотри файл');
    await act(() => draftStore().flush());
    expect(kept()).toEqual({
      'new:agent-1': {
        text: 'Посмотри файл',
        attachments: [{ path: NOTES, name: 'notes.txt' }],
        updatedAt: expect.any(Number),
      },
    });

    cleanup();
    resetDraftStoreForTests();
    mount('new:agent-1');
    await waitFor(() => expect(field().value).toBe('Посмотри файл'));
    await waitFor(() => expect(tiles()).toEqual(['notes.txt']));
  });

  it('is gone once sent', async () => {
    const sent = vi.fn();
    mount('chat:a', sent);
    fireEvent.click(await screen.findByRole('button', { name: 'Прикрепить файлы' }));
    await waitFor(() => expect(tiles()).toEqual(['notes.txt']));
    type('Готово');
    fireEvent.click(screen.getByRole('button', { name: 'Отправить' }));
    expect(sent).toHaveBeenCalledWith('Готово', [
      expect.objectContaining({ sourcePath: NOTES, name: 'notes.txt' }),
    ]);
    await act(() => draftStore().flush());
    expect(kept()).toEqual({});

    cleanup();
    resetDraftStoreForTests();
    mount('chat:a');
    await act(() => draftStore().load());
    expect(field().value).toBe('');
    expect(tiles()).toEqual([]);
  });
});
