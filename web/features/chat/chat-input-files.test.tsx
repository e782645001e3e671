// @vitest-environment jsdom
// Files dropped on the chat input or pasted into it become attachments like picked files: the
// shell keeps their bytes and answers a path, the input previews pictures, and what cannot be
// attached is named. Text dropped or pasted goes into the field as before.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, createEvent, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { MAX_FILE_BYTES } from '@/lib/bridge';
import { installFakeShell, type FakeShell } from '@/lib/bridge/testing/fake-shell';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { defaultChatSettings } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { ChatInput } from './chat-input';
import { resetDraftStoreForTests } from './drafts/draft-store';
import { chatEn, chatRu } from './translations';

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);
let shell: FakeShell;
let stored: { name: string; base64: string }[];

beforeAll(() => {
  shell = installFakeShell();
  // jsdom's files have no arrayBuffer(); the browsers' do.
  Blob.prototype.arrayBuffer ??= function (this: Blob) {
    return new Promise<ArrayBuffer>((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as ArrayBuffer);
      reader.onerror = () => reject(reader.error ?? new Error('unreadable'));
      reader.readAsArrayBuffer(this);
    });
  };
  URL.createObjectURL = (blob: Blob) => `blob:${blob.type}`;
  URL.revokeObjectURL = () => {};
});

beforeEach(() => {
  resetDraftStoreForTests();
  stored = [];
  shell.answer('store_dropped_file', ({ name, base64 }) => {
    stored.push({ name: String(name), base64: String(base64) });
    return `/data/dropped-files/${stored.length}.bin`;
  });
});

afterEach(cleanup);
afterAll(() => shell.remove());

function mount(onSend = vi.fn()) {
  render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={new QueryClient()}>
        <ChatInput
          canSend
          busy={false}
          settings={defaultChatSettings()}
          onSettingsChange={() => {}}
          onSend={onSend}
          onStop={() => {}}
        />
      </QueryClientProvider>
    </ThemeProvider>,
  );
  return onSend;
}

/** What a drag or clipboard carries: its items, as WebKit lists them. */
function transfer(items: { file?: File; text?: string; folder?: boolean }[]) {
  return {
    types: items.map((item) => (item.file ? 'Files' : 'text/plain')),
    files: items.flatMap((item) => (item.file ? [item.file] : [])),
    items: items.map((item) => ({
      kind: item.file ? 'file' : 'string',
      type: item.file?.type ?? 'text/plain',
      getAsFile: () => item.file ?? null,
      webkitGetAsEntry: () => (item.file ? { isDirectory: item.folder ?? false } : null),
    })),
    getData: () => items.find((item) => item.text)?.text ?? '',
    dropEffect: 'none',
  };
}

const field = () => screen.getByRole<HTMLTextAreaElement>('textbox');
const zone = () => {
  const found = document.querySelector('[data-drop-zone]');
  if (!found) throw new Error('no drop zone');
  return found;
};
const tiles = () =>
  [...document.querySelectorAll('[data-attachment]')].map((tile) => ({
    kind: tile.getAttribute('data-attachment'),
    name: tile.textContent || tile.querySelector('img')?.alt,
    preview: tile.querySelector('img')?.getAttribute('src'),
  }));
const sentBytes = (index: number) => Buffer.from(stored[index]?.base64 ?? '', 'base64');

describe('files dropped on the chat input or pasted into it', () => {
  it('shows a drop target while files are dragged over, and attaches what is dropped', async () => {
    const onSend = mount();
    const data = transfer([
      { file: new File([PNG], 'Кот.png', { type: 'image/png' }) },
      { file: new File(['заметки'], 'notes.txt', { type: 'text/plain' }) },
    ]);
    fireEvent.dragEnter(zone(), { dataTransfer: data });
    expect(document.querySelector('[data-drop-target]')?.textContent).toBe(
      'Отпустите, чтобы прикрепить файлы',
    );
    fireEvent.dragLeave(zone(), { dataTransfer: data });
    expect(document.querySelector('[data-drop-target]')).toBeNull();

    fireEvent.dragEnter(zone(), { dataTransfer: data });
    const drop = createEvent.drop(zone(), { dataTransfer: data });
    fireEvent(zone(), drop);
    expect(drop.defaultPrevented).toBe(true);
    expect(document.querySelector('[data-drop-target]')).toBeNull();

    await waitFor(() =>
      expect(tiles()).toEqual([
        { kind: 'image', name: 'Кот.png', preview: 'blob:image/png' },
        { kind: 'file', name: 'notes.txt', preview: undefined },
      ]),
    );
    expect(stored.map((file) => file.name)).toEqual(['Кот.png', 'notes.txt']);
    expect(sentBytes(0)).toEqual(Buffer.from(PNG));
    expect(sentBytes(1).toString()).toBe('заметки');

    // Sent like picked files: by the path the shell keeps them at.
    fireEvent.click(screen.getByRole('button', { name: 'Отправить' }));
    expect(onSend).toHaveBeenCalledWith('', [
      expect.objectContaining({
        name: 'Кот.png',
        kind: 'image',
        sourcePath: '/data/dropped-files/1.bin',
      }),
      expect.objectContaining({
        name: 'notes.txt',
        kind: 'file',
        sourcePath: '/data/dropped-files/2.bin',
      }),
    ]);
  });

  it.each([
    ['ru', 'Вставленное изображение.png'],
    ['en', 'Pasted image.png'],
  ])('names a pasted clipboard picture in the interface language (%s)', async (language, name) => {
    const { default: i18n } = await import('i18next');
    await i18n.changeLanguage(language);
    try {
      mount();
      const paste = createEvent.paste(field(), {
        clipboardData: transfer([{ file: new File([PNG], 'image.png', { type: 'image/png' }) }]),
      });
      fireEvent(field(), paste);
      expect(paste.defaultPrevented).toBe(true);
      await waitFor(() =>
        expect(tiles()).toEqual([{ kind: 'image', name, preview: 'blob:image/png' }]),
      );
      expect(stored.map((file) => file.name)).toEqual([name]);
    } finally {
      await i18n.changeLanguage('ru');
    }
  });

  it('keeps the name of a pasted file that has one of its own', async () => {
    mount();
    fireEvent.paste(field(), {
      clipboardData: transfer([{ file: new File([PNG], 'отпуск.jpeg', { type: 'image/jpeg' }) }]),
    });
    await waitFor(() => expect(tiles().map((tile) => tile.name)).toEqual(['отпуск.jpeg']));
  });

  it('names what cannot be attached and attaches the rest', async () => {
    shell.answer('store_dropped_file', ({ name }) => {
      if (name === 'bad.txt') throw new Error('Invalid file name "bad.txt": it is wrong');
      return '/data/dropped-files/ok.txt';
    });
    const huge = new File(['x'], 'фильм.mkv');
    Object.defineProperty(huge, 'size', { value: MAX_FILE_BYTES + 1 });
    mount();
    fireEvent.drop(zone(), {
      dataTransfer: transfer([
        { file: huge },
        { file: new File([], 'Фото', { type: '' }), folder: true },
        { file: new File(['b'], 'bad.txt') },
        { file: new File(['ok'], 'ok.txt') },
      ]),
    });
    const alert = await screen.findByRole('alert');
    expect([...alert.children].map((line) => line.textContent)).toEqual([
      '«Фото» — папка, а прикрепить можно только файлы',
      '«фильм.mkv» больше 100 МБ, такой файл не прикрепить',
      'Не удалось прикрепить «bad.txt»: Invalid file name "bad.txt": it is wrong',
    ]);
    expect(tiles().map((tile) => tile.name)).toEqual(['ok.txt']);

    // The next send takes the note away.
    fireEvent.click(screen.getByRole('button', { name: 'Отправить' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('leaves text and links dropped or pasted to the text field', () => {
    mount();
    const data = transfer([{ text: 'https://example.org/' }]);
    fireEvent.dragEnter(zone(), { dataTransfer: data });
    expect(document.querySelector('[data-drop-target]')).toBeNull();
    const drop = createEvent.drop(zone(), { dataTransfer: data });
    fireEvent(zone(), drop);
    const paste = createEvent.paste(field(), { clipboardData: transfer([{ text: 'привет' }]) });
    fireEvent(field(), paste);
    expect(drop.defaultPrevented).toBe(false);
    expect(paste.defaultPrevented).toBe(false);
    expect(stored).toEqual([]);
    expect(tiles()).toEqual([]);
  });
});
