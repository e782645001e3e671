// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Search } from './search';
import { renderThemed } from './test-utils';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function Harness({ expandOnClick = false }: { expandOnClick?: boolean }) {
  const [value, setValue] = useState('');
  return (
    <Search
      value={value}
      onChangeText={setValue}
      placeholder="Find"
      clearLabel="Clear"
      expandOnClick={expandOnClick}
    />
  );
}

const field = () => document.querySelector<HTMLElement>('[data-search]');

describe('Search', () => {
  it('opens on press, focuses the input and collapses on blur even if nothing was typed', () => {
    vi.useFakeTimers();
    renderThemed(<Harness expandOnClick />);
    expect(field()?.dataset.state).toBe('closed');

    fireEvent.click(screen.getByRole('button', { name: 'Find' }));
    const input = screen.getByRole('searchbox');
    expect(field()?.dataset.state).toBe('open');
    expect(document.activeElement).toBe(input);

    fireEvent.blur(input);
    act(() => vi.advanceTimersByTime(40));
    expect(field()?.dataset.state).toBe('open');
    act(() => vi.advanceTimersByTime(600));
    expect(field()?.dataset.state).toBe('closed');
    expect(screen.getByRole('button', { name: 'Find' })).toBeTruthy();
  });

  it('shows the clear cross while focused or filled, and the cross empties the field', () => {
    renderThemed(<Harness />);
    const input = screen.getByRole<HTMLInputElement>('searchbox');
    const cross = () => screen.queryByRole('button', { name: 'Clear' });
    expect(cross()).toBeNull();

    act(() => input.focus());
    expect(cross(), 'focused and empty').not.toBeNull();
    act(() => input.blur());
    expect(cross(), 'neither focused nor filled').toBeNull();

    fireEvent.change(input, { target: { value: 'agents' } });
    const filled = cross();
    expect(filled, 'filled and not focused').not.toBeNull();
    fireEvent.click(filled as HTMLElement);
    expect(input.value).toBe('');
    expect(document.activeElement, 'the field keeps the focus').toBe(input);
  });
});
