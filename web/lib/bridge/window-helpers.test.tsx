// @vitest-environment jsdom
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeShell, type FakeShell } from './testing/fake-shell';
import { TrafficLightSpacer } from './traffic-light-spacer';
import { useWindowMetrics } from './use-window-metrics';

let shell: FakeShell | undefined;

afterEach(() => {
  shell?.remove();
  shell = undefined;
});

function fullscreenReads() {
  return shell?.calls.filter((call) => call.cmd === 'window.is_fullscreen').length ?? 0;
}

describe('window metrics', () => {
  it('re-reads the full-screen flag on resize, focus, visibility and the shell notification', async () => {
    shell = installFakeShell();
    let fullscreen = false;
    shell.answer('window.is_fullscreen', () => fullscreen);
    const { result, unmount } = renderHook(() => useWindowMetrics());
    await waitFor(() => expect(fullscreenReads()).toBe(1));
    expect(result.current).toEqual({
      width: window.innerWidth,
      isFullscreen: false,
      insideShell: true,
    });

    const triggers: (() => void)[] = [
      () => void window.dispatchEvent(new Event('resize')),
      () => void window.dispatchEvent(new Event('focus')),
      () => void document.dispatchEvent(new Event('visibilitychange')),
      () => shell?.emit('window://resized', { width: 2000, height: 1000 }),
    ];
    for (const [index, trigger] of triggers.entries()) {
      fullscreen = index % 2 === 0;
      act(trigger);
      // Deferred to the next animation frame, never read in the event itself.
      expect(fullscreenReads()).toBe(index + 1);
      await waitFor(() => expect(fullscreenReads()).toBe(index + 2));
      await waitFor(() => expect(result.current.isFullscreen).toBe(fullscreen));
    }

    unmount();
    window.dispatchEvent(new Event('resize'));
    shell.emit('window://resized', { width: 1, height: 1 });
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(fullscreenReads()).toBe(5);
  });

  it('reports no full screen outside the shell or when the shell refuses', async () => {
    expect(renderHook(() => useWindowMetrics()).result.current.isFullscreen).toBe(false);
    shell = installFakeShell();
    const { result } = renderHook(() => useWindowMetrics());
    await waitFor(() => expect(fullscreenReads()).toBe(1));
    expect(result.current).toMatchObject({ isFullscreen: false, insideShell: true });
  });
});

describe('traffic-light spacer', () => {
  it.each([
    [{ osType: 'macos' }, false, true],
    [{ osType: 'macos' }, true, false],
    [{ osType: 'linux' }, false, false],
  ])('on %o, hidden %s, shows a box: %s', (os, hidden, shown) => {
    shell = installFakeShell(os);
    const { container } = render(<TrafficLightSpacer hidden={hidden} />);
    const box = container.querySelector<HTMLElement>('[data-traffic-light-spacer]');
    expect(box !== null).toBe(shown);
    if (box) {
      expect([box.style.width, box.style.height]).toEqual(['64px', '20px']);
    }
  });

  it('asks the shell for the system type when the facts do not carry it', async () => {
    shell = installFakeShell({});
    shell.answer('os.os_type', () => 'macos');
    const { container } = render(<TrafficLightSpacer />);
    await waitFor(() =>
      expect(container.querySelector('[data-traffic-light-spacer]')).not.toBeNull(),
    );
  });

  it('stays off outside the shell', () => {
    const { container } = render(<TrafficLightSpacer />);
    expect(container.innerHTML).toBe('');
  });
});
