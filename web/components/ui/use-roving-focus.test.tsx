// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ROVING_ITEM, useRovingFocus } from './use-roving-focus';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** A list of rows, each with a button that deletes it, and a field outside the list. */
function Rows({ initial }: { initial: string[] }) {
  const [rows, setRows] = useState(initial);
  const { attach, onKeyDown, onFocus } = useRovingFocus<HTMLDivElement>();
  return (
    <>
      <input aria-label="outside" />
      <div ref={attach} onKeyDown={onKeyDown} onFocus={onFocus}>
        {rows.map((row) => (
          <div key={row} {...{ [ROVING_ITEM]: '' }} tabIndex={-1} aria-label={row}>
            <button onClick={() => setRows((now) => now.filter((name) => name !== row))}>
              delete {row}
            </button>
          </div>
        ))}
      </div>
    </>
  );
}

const focused = () =>
  document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.tagName;

describe('a roving list whose focused entry goes away', () => {
  it.each([
    ['a middle entry', 'b', 'c'],
    ['the last entry', 'c', 'b'],
  ])('moves the focus from %s to the one now in its place', async (_, deleted, next) => {
    render(<Rows initial={['a', 'b', 'c']} />);
    act(() => screen.getByRole('button', { name: `delete ${deleted}` }).focus());
    act(() => screen.getByRole('button', { name: `delete ${deleted}` }).click());
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(focused()).toBe(next);
  });

  it('moves it too when the entry goes while a window over this one has the focus', async () => {
    render(<Rows initial={['a', 'b', 'c']} />);
    act(() => screen.getByLabelText('b').focus());
    // A native confirmation takes the focus from the window; the entry keeps the page's focus.
    const windowFocus = vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    act(
      () =>
        void screen
          .getByLabelText('b')
          .dispatchEvent(new FocusEvent('focusout', { bubbles: true })),
    );
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    windowFocus.mockReturnValue(true);
    act(() => screen.getByRole('button', { name: 'delete b' }).click());
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(focused()).toBe('c');
  });

  it('leaves the focus alone once it has moved out of the list', async () => {
    render(<Rows initial={['a', 'b']} />);
    act(() => screen.getByLabelText('a').focus());
    act(() => screen.getByLabelText('outside').focus());
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    act(() => screen.getByRole('button', { name: 'delete a' }).click());
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(focused()).toBe('outside');
  });
});
