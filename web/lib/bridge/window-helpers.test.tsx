// @vitest-environment jsdom
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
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
  const innerWidth = Object.getOwnPropertyDescriptor(window, 'innerWidth');
  afterEach(() => {
    vi.unstubAllGlobals();
    if (innerWidth) {
      Object.defineProperty(window, 'innerWidth', innerWidth);
    }
  });

  const setInnerWidth = (value: number) =>
    Object.defineProperty(window, 'innerWidth', { configurable: true, value });

  // Animation frames run only when the test says so.
  function holdFrames() {
    const pending = new Map<number, FrameRequestCallback>();
    let last = 0;
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
      last += 1;
      pending.set(last, callback);
      return last;
    });
    vi.stubGlobal('cancelAnimationFrame', (id: number) => void pending.delete(id));
    return {
      pending: () => pending.size,
      run: () => {
        const callbacks = [...pending.values()];
        pending.clear();
        act(() => callbacks.forEach((callback) => callback(performance.now())));
      },
    };
  }

  // Lets every read the page has already started come back from the shell.
  const settle = () =>
    act(async () => {
      for (let turn = 0; turn < 5; turn += 1) {
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    });

  it('re-reads the width and the full-screen flag one frame after resize, focus, visibility and the shell notification', async () => {
    shell = installFakeShell();
    let fullscreen = false;
    shell.answer('window.is_fullscreen', () => fullscreen);
    const frames = holdFrames();
    setInnerWidth(1000);
    const { result, unmount } = renderHook(() => useWindowMetrics());
    frames.run();
    await waitFor(() => expect(fullscreenReads()).toBe(1));
    expect(result.current).toEqual({ width: 1000, isFullscreen: false, insideShell: true });

    const triggers: (() => void)[] = [
      () => void window.dispatchEvent(new Event('resize')),
      () => void window.dispatchEvent(new Event('focus')),
      () => void document.dispatchEvent(new Event('visibilitychange')),
      () => shell?.emit('window://resized', { width: 2000, height: 1000 }),
    ];
    for (const [index, trigger] of triggers.entries()) {
      const width = 1100 + index;
      fullscreen = index % 2 === 0;
      act(trigger);
      // The layout settles after the event: what the event itself could read is stale.
      setInnerWidth(width);
      await settle();
      expect(fullscreenReads()).toBe(index + 1);
      expect(result.current.width).toBe(index === 0 ? 1000 : width - 1);

      frames.run();
      await waitFor(() =>
        expect(result.current).toEqual({ width, isFullscreen: fullscreen, insideShell: true }),
      );
      expect(fullscreenReads()).toBe(index + 2);
    }

    unmount();
    window.dispatchEvent(new Event('resize'));
    shell.emit('window://resized', { width: 1, height: 1 });
    expect(frames.pending()).toBe(0);
    await settle();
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
