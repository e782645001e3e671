// @vitest-environment jsdom
// The chat's own shortcuts: Ctrl+N starts a new chat with the agent shown, "/" outside a field
// goes to the message field, and a "/" typed in a field stays there.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { SidebarLayoutProvider } from '@/components/sidebar-layout';
import { initTranslations } from '@/lib/i18n';
import { en } from '@/lib/i18n/resources/en';
import { ru } from '@/lib/i18n/resources/ru';
import { defaultChatSettings } from '@/lib/sessions';
import { ThemeProvider } from '@/lib/theme';
import { ChatInput } from './chat-input';
import { ChatHeader } from './chat-screen';
import { chatEn, chatRu } from './translations';

initTranslations({
  ru: { translation: { ...ru, ...chatRu } },
  en: { translation: { ...en, ...chatEn } },
});

afterEach(cleanup);

function Where() {
  const location = useLocation();
  return <output data-where="">{location.pathname + location.search}</output>;
}

function chatScreen() {
  const view = render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <QueryClientProvider client={new QueryClient()}>
        <SidebarLayoutProvider>
          <MemoryRouter initialEntries={['/chat?agentId=a1&chatId=c1']}>
            <ChatHeader agentId="a1" name="Агент" inChat />
            <button type="button">Копировать</button>
            <ChatInput
              canSend
              busy={false}
              settings={defaultChatSettings()}
              onSettingsChange={() => {}}
              onSend={() => {}}
              onStop={() => {}}
            />
            <Where />
          </MemoryRouter>
        </SidebarLayoutProvider>
      </QueryClientProvider>
    </ThemeProvider>,
  );
  return {
    where: () => view.container.querySelector('[data-where]')?.textContent,
    input: () => screen.getByRole('textbox', { name: 'Спросите агента' }),
  };
}

describe('chat shortcuts', () => {
  it('starts a new chat with the agent on Ctrl+N, also from the message field', () => {
    const chat = chatScreen();
    act(() => fireEvent.keyDown(chat.input(), { key: 'т', code: 'KeyN', ctrlKey: true }));
    expect(chat.where()).toBe('/chat?agentId=a1&chatId=');
  });

  it('goes to the message field on "/" pressed outside a field', () => {
    const chat = chatScreen();
    const button = screen.getByRole('button', { name: 'Копировать' });
    button.focus();
    const event = new KeyboardEvent('keydown', {
      key: '/',
      code: 'Slash',
      bubbles: true,
      cancelable: true,
    });
    act(() => void button.dispatchEvent(event));
    expect(document.activeElement).toBe(chat.input());
    expect(event.defaultPrevented).toBe(true);
  });

  it('leaves a "/" typed in the message field to the field', () => {
    const chat = chatScreen();
    chat.input().focus();
    const event = new KeyboardEvent('keydown', {
      key: '/',
      code: 'Slash',
      bubbles: true,
      cancelable: true,
    });
    act(() => void chat.input().dispatchEvent(event));
    expect(event.defaultPrevented).toBe(false);
  });
});
