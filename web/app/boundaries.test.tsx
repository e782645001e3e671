// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Link, MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider } from '@/lib/theme';
import { RootBoundary } from './root-boundary';
import { ScreenBoundary } from './screen-boundary';
import { initI18n } from './translations';

initI18n();

let reload: ReturnType<typeof vi.fn>;
beforeEach(() => {
  // React and the boundaries report what failed on the console.
  vi.spyOn(console, 'error').mockImplementation(() => {});
  reload = vi.fn();
  vi.stubGlobal('location', { ...window.location, reload });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function Broken(): ReactNode {
  throw new Error('a screen that cannot be drawn');
}

function Home() {
  return (
    <main>
      <p>Каталог</p>
      <Link to="/chat">Чат</Link>
    </main>
  );
}

function renderScreens(initial: string) {
  return render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <MemoryRouter initialEntries={[initial]}>
        <nav>Боковая панель</nav>
        <ScreenBoundary>
          <Routes>
            <Route path="/" element={<Home />} />
            <Route path="/chat" element={<Broken />} />
          </Routes>
        </ScreenBoundary>
      </MemoryRouter>
    </ThemeProvider>,
  );
}

describe('a screen that fails to draw', () => {
  it('shows a notice in the frame, and Back returns to the screen before it', () => {
    renderScreens('/');
    fireEvent.click(screen.getByRole('link', { name: 'Чат' }));
    expect(screen.getByRole('alert').textContent).toContain('Этот экран не удаётся показать');
    expect(screen.getByText('Боковая панель')).toBeTruthy();
    const back = screen.getByRole('button', { name: 'Назад' });
    back.focus();
    expect(document.activeElement).toBe(back);
    fireEvent.click(back);
    expect(screen.getByText('Каталог')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('opened first, Back goes to the start page; Reload reloads the page', () => {
    renderScreens('/chat');
    fireEvent.click(screen.getByRole('button', { name: 'Перезагрузить' }));
    expect(reload).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Назад' }));
    expect(screen.getByText('Каталог')).toBeTruthy();
  });
});

describe('a window that fails to draw', () => {
  it('shows a notice that can reload the page', () => {
    render(
      <RootBoundary>
        <Broken />
      </RootBoundary>,
    );
    expect(screen.getByRole('alert').textContent).toContain('Приложение не удаётся показать');
    fireEvent.click(screen.getByRole('button', { name: 'Перезагрузить' }));
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
