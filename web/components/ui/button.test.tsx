// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { resolveTokens, type ThemeMode } from '@/lib/theme';
import { Button } from './button';
import { buttonColors, type ButtonState, type ButtonVariant } from './button-colors';
import { contrastRatio, darken, fade } from './color';
import { renderThemed } from './test-utils';

afterEach(cleanup);

const light = resolveTokens('light');

describe('colour operations', () => {
  it.each([
    ['rgba(0, 0, 0, 0.05)', 0.1, 'rgba(0, 0, 0, 1)'],
    ['rgba(255, 255, 255, 0.05)', 0.1, 'rgba(230, 230, 230, 1)'],
    ['rgba(38, 208, 124, 1)', 0.2, 'rgba(30, 166, 99, 1)'],
    ['#ffffff', 0.5, 'rgba(128, 128, 128, 1)'],
  ])('darkening %s by %s gives the opaque %s', (colour, amount, expected) => {
    expect(darken(colour, amount)).toBe(expected);
  });

  it.each([
    ['rgba(0, 0, 0, 0.05)', 'rgba(0, 0, 0, 0.5)'],
    ['rgba(38, 208, 124, 1)', 'rgba(38, 208, 124, 0.5)'],
    ['rgb(10, 20, 30)', 'rgba(10, 20, 30, 0.5)'],
  ])('fading %s replaces the alpha with 0.5', (colour, expected) => {
    expect(fade(colour)).toBe(expected);
  });
});

describe('contrast ratio', () => {
  it.each([
    ['#000000', '#ffffff', 21],
    ['#ffffff', '#ffffff', 1],
    ['rgb(118, 118, 118)', 'rgb(255, 255, 255)', 4.54],
  ])('of %s and %s is %s', (first, second, ratio) => {
    expect(contrastRatio(first, second)).toBeCloseTo(ratio, 2);
    expect(contrastRatio(second, first)).toBeCloseTo(ratio, 2);
  });

  it('is unknown for a colour it cannot read', () => {
    expect(contrastRatio('red', '#fff')).toBeUndefined();
  });
});

describe('button colours by variant and state', () => {
  // Expected values straight from the palette: hovered darkens by 0.1, pressed by 0.2 (both
  // opaque), disabled fades to alpha 0.5.
  const cases: [ButtonVariant, ButtonState, ThemeMode, string, string][] = [
    ['neutral', 'idle', 'light', 'rgba(0, 0, 0, 0.05)', 'rgba(0, 0, 0, 0.85)'],
    ['neutral', 'hovered', 'light', 'rgba(0, 0, 0, 1)', 'rgba(217, 217, 217, 1)'],
    ['neutral', 'hovered', 'dark', 'rgba(230, 230, 230, 1)', 'rgba(36, 36, 36, 1)'],
    ['neutral', 'pressed', 'light', 'rgba(0, 0, 0, 1)', 'rgba(174, 174, 174, 1)'],
    ['neutral', 'disabled', 'light', 'rgba(0, 0, 0, 0.5)', 'rgba(217, 217, 217, 0.5)'],
    ['primary', 'idle', 'light', 'rgba(0, 125, 70, 1)', 'rgba(255, 255, 255, 1)'],
    ['primary', 'hovered', 'light', 'rgba(0, 113, 63, 1)', 'rgba(255, 255, 255, 1)'],
    ['primary', 'pressed', 'light', 'rgba(0, 100, 56, 1)', 'rgba(204, 204, 204, 1)'],
    ['secondary', 'disabled', 'light', 'rgba(38, 208, 124, 0.5)', 'rgba(0, 125, 70, 0.5)'],
    ['destructive', 'idle', 'dark', 'rgba(255, 208, 209, 1)', 'rgba(158, 0, 16, 1)'],
    ['ghost', 'hovered', 'light', 'transparent', 'rgba(0, 125, 70, 1)'],
    ['ghost', 'pressed', 'light', 'transparent', 'rgba(0, 125, 70, 1)'],
    ['ghost-neutral', 'disabled', 'dark', 'transparent', 'rgba(255, 255, 255, 0.5)'],
    ['borderless', 'idle', 'light', 'transparent', 'rgba(0, 125, 70, 1)'],
    ['borderless', 'hovered', 'light', 'rgba(0, 125, 70, 1)', 'rgba(255, 255, 255, 1)'],
    ['borderless', 'pressed', 'light', 'rgba(0, 100, 56, 1)', 'rgba(204, 204, 204, 1)'],
    ['borderless', 'disabled', 'light', 'rgba(0, 125, 70, 0.5)', 'rgba(255, 255, 255, 0.5)'],
  ];

  it.each(cases)('%s %s in %s mode', (variant, state, mode, background, label) => {
    expect(buttonColors(variant, state, resolveTokens(mode))).toEqual({ background, label });
  });

  // Text at 4.5:1 on its own fill whether idle, pointed at or pressed, in both looks.
  it.each(
    (['light', 'dark'] as const).flatMap((mode) =>
      (['idle', 'hovered', 'pressed'] as const).flatMap((state) =>
        (['primary', 'destructive'] as const).map((variant) => [variant, state, mode] as const),
      ),
    ),
  )('%s %s in %s mode has a label at 4.5:1 or more', (variant, state, mode) => {
    const { background, label } = buttonColors(variant, state, resolveTokens(mode));
    expect(contrastRatio(label, background)).toBeGreaterThanOrEqual(4.5);
  });

  it('makes a disabled neutral button darker than an enabled one', () => {
    const alpha = (colour: string) => Number(/([\d.]+)\)$/.exec(colour)?.[1]);
    expect(alpha(buttonColors('neutral', 'disabled', light).background)).toBeGreaterThan(
      alpha(buttonColors('neutral', 'idle', light).background),
    );
  });
});

describe('Button', () => {
  it('walks through hovered and pressed, and returns to hovered on release', () => {
    const onPress = vi.fn();
    renderThemed(<Button title="Go" onPress={onPress} />);
    const button = screen.getByRole('button', { name: 'Go' });
    expect(button.dataset.state).toBe('idle');
    fireEvent.pointerEnter(button);
    expect(button.dataset.state).toBe('hovered');
    expect(button.style.background).toBe('rgb(0, 0, 0)');
    fireEvent.pointerDown(button, { button: 0 });
    expect(button.dataset.state).toBe('pressed');
    fireEvent.pointerUp(button);
    fireEvent.click(button);
    expect(button.dataset.state).toBe('hovered');
    expect(onPress).toHaveBeenCalledTimes(1);
    fireEvent.pointerLeave(button);
    expect(button.dataset.state).toBe('idle');
  });

  it('is disabled and busy while loading, with the loader in place of the icon', () => {
    const onPress = vi.fn();
    renderThemed(<Button title="Save" icon="Plus" loading onPress={onPress} />);
    const button = screen.getByRole('button', { name: 'Save' });
    expect(button).toHaveProperty('disabled', true);
    expect(button.getAttribute('aria-busy')).toBe('true');
    expect(button.dataset.state).toBe('disabled');
    expect(button.querySelector('[data-icon]')).toBeNull();
    expect(button.querySelectorAll('[data-ray]')).toHaveLength(8);
    fireEvent.click(button);
    expect(onPress).not.toHaveBeenCalled();
  });

  it('lets a title colour override every state colour', () => {
    renderThemed(<Button title="Red" disabled titleStyle={{ color: 'rgb(255, 0, 0)' }} />);
    expect(screen.getByRole('button').style.color).toBe('rgb(255, 0, 0)');
  });
});
