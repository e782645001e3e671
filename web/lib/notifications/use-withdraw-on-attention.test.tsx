// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../bridge/testing/fake-shell';
import { useWithdrawOnAttention } from './use-withdraw-on-attention';

let shell: FakeShell;
const focus = vi.spyOn(document, 'hasFocus');

beforeAll(() => {
  shell = installFakeShell();
});
beforeEach(() => {
  shell.calls.length = 0;
});
afterAll(() => {
  shell.remove();
  focus.mockRestore();
});

const withdrawn = () =>
  shell.calls.filter((call) => call.cmd === 'withdraw_notification').map((call) => call.args);

describe('a notice taken back once the user looks at its page', () => {
  it('is withdrawn when the page opens in a focused window and on each return of the focus', () => {
    focus.mockReturnValue(true);
    const { unmount } = renderHook(() => useWithdrawOnAttention('chat:c7'));
    expect(withdrawn()).toEqual([{ id: 'chat:c7' }]);

    window.dispatchEvent(new Event('focus'));
    expect(withdrawn()).toEqual([{ id: 'chat:c7' }, { id: 'chat:c7' }]);

    unmount();
    window.dispatchEvent(new Event('focus'));
    expect(withdrawn()).toHaveLength(2);
  });

  it('stays in the list while the window is in the background', () => {
    focus.mockReturnValue(false);
    renderHook(() => useWithdrawOnAttention('agent:a1'));
    expect(withdrawn()).toEqual([]);
    focus.mockReturnValue(true);
    window.dispatchEvent(new Event('focus'));
    expect(withdrawn()).toEqual([{ id: 'agent:a1' }]);
  });
});
