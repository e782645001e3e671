// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { Route } from 'react-router';
import { describe, expect, it } from 'vitest';
import { DecorationScreen, textSizeAt } from './decoration-screen';
import { renderSettings, type Appearance } from './testing/settings-harness';

const card = (mode: string) =>
  document.querySelector<HTMLButtonElement>(`[data-theme-card="${mode}"]`) as HTMLButtonElement;
const autoSwitch = () => screen.getByRole('switch', { name: 'Automatically' });

function decoration(appearance: Partial<Appearance>) {
  return renderSettings({
    path: '/settings/decoration',
    appearance,
    routes: <Route path="/settings/decoration" element={<DecorationScreen />} />,
  });
}

describe('decoration screen', () => {
  it.each([
    [-3, 'xSmall'],
    [0, 'xSmall'],
    [2.4, 'Medium'],
    [2.6, 'Large'],
    [6, 'xxxLarge'],
    [9, 'xxxLarge'],
    [Number.NaN, 'xSmall'],
  ])('slider position %d selects %s', (position, size) => {
    expect(textSizeAt(position)).toBe(size);
  });

  it('locks both cards while following the system; turning that off selects light', () => {
    const view = decoration({ theme: 'system' });
    expect(card('light').disabled).toBe(true);
    expect(card('dark').disabled).toBe(true);
    expect(card('light').dataset.selected).toBeUndefined();
    expect(card('dark').dataset.selected).toBeUndefined();
    expect(autoSwitch().getAttribute('aria-checked')).toBe('true');

    act(() => fireEvent.click(card('dark')));
    expect(view.changes).toEqual([]);

    act(() => fireEvent.click(autoSwitch()));
    expect(view.appearanceNow()).toBe('light Large false');
    expect(card('light').dataset.selected).toBe('true');
    expect(card('dark').disabled).toBe(false);
  });

  it('draws each card in its own theme and selects the card of the preference', () => {
    const view = decoration({ theme: 'light' });
    const previewOf = (mode: string) => card(mode).querySelector<HTMLElement>('span > div');
    expect(previewOf('light')?.style.background).toBe('rgb(255, 255, 255)');
    expect(previewOf('dark')?.style.background).toBe('rgb(30, 30, 30)');

    act(() => fireEvent.click(card('dark')));
    expect(view.appearanceNow()).toBe('dark Large false');
    expect(card('dark').dataset.selected).toBe('true');
    expect(card('light').dataset.selected).toBeUndefined();

    act(() => fireEvent.click(autoSwitch()));
    expect(view.appearanceNow()).toBe('system Large false');
  });

  it('resets text size and weight in one change and keeps a dark theme dark', () => {
    const view = decoration({ theme: 'dark', textSize: 'xxxLarge', bold: true });
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Reset' })));
    expect(view.changes).toEqual([{ theme: 'dark', textSize: 'Large', bold: false }]);
  });

  it('switches bold and moves the slider with the keyboard a step at a time', () => {
    const view = decoration({ theme: 'light' });
    act(() => fireEvent.click(screen.getByRole('switch', { name: 'Bold font' })));
    expect(view.appearanceNow()).toBe('light Large true');
    const slider = screen.getByRole('slider', { name: 'Text size' });
    expect(slider.getAttribute('aria-valuenow')).toBe('3');
    act(() => fireEvent.keyDown(slider, { key: 'ArrowRight' }));
    expect(view.appearanceNow()).toBe('light xLarge true');
  });
});
