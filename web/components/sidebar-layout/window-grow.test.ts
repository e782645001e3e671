import { describe, expect, it, vi } from 'vitest';
import {
  expandSidebarWithOptionalWindowGrow,
  giveBackWindowWidth,
  type WindowOps,
} from './window-grow';

/** A desktop window whose page follows every resize, as the shell's does. */
function fakeWindow(width: number, { maximized = false, scale = 1, follows = true } = {}) {
  const log: string[] = [];
  const state = { width, height: 700, maximized };
  const ops: WindowOps = {
    pageSize: () => ({ width: state.width, height: state.height }),
    innerSize: async () => ({ width: state.width * scale, height: state.height * scale }),
    scaleFactor: async () => scale,
    setSize: async (size) => {
      log.push(`set ${size.width}x${size.height}`);
      if (follows) {
        state.width = size.width;
        state.height = size.height;
      }
    },
    isMaximized: async () => state.maximized,
    unmaximize: async () => {
      log.push('unmaximize');
      state.maximized = false;
    },
    nextFrame: async () => void log.push('frame'),
    sleep: async () => {},
  };
  return { ops, log, state };
}

describe('widening the window for the sidebar', () => {
  it('widens a 600 px window to 880 px, then gives back down to 640 px on collapse', async () => {
    const { ops, log, state } = fakeWindow(600, { scale: 2 });
    const grown = { current: false };
    const expand = vi.fn();
    expect(await expandSidebarWithOptionalWindowGrow(ops, grown, expand)).toBe(true);
    expect(log).toEqual(['set 880x700', 'frame', 'frame']);
    expect(expand).toHaveBeenCalledTimes(1);
    expect(grown.current).toBe(true);

    await giveBackWindowWidth(ops, grown);
    expect(log.slice(3)).toEqual(['set 640x700']);
    expect(state.width).toBe(640);
    expect(grown.current).toBe(false);
  });

  it('leaves a 1200 px window alone both ways', async () => {
    const { ops, log } = fakeWindow(1200);
    const grown = { current: false };
    const expand = vi.fn();
    expect(await expandSidebarWithOptionalWindowGrow(ops, grown, expand)).toBe(true);
    expect(expand).toHaveBeenCalledTimes(1);
    await giveBackWindowWidth(ops, grown);
    expect(log).toEqual([]);
  });

  it.each([
    [640, true],
    [641, false],
  ])('counts a %d px page as narrow: %s', async (width, widened) => {
    const { ops, log } = fakeWindow(width);
    await expandSidebarWithOptionalWindowGrow(ops, { current: false }, () => {});
    expect(log.includes(`set ${width + 280}x700`)).toBe(widened);
  });

  it('unmaximises a maximised window it had widened before giving the width back', async () => {
    const { ops, log, state } = fakeWindow(600);
    const grown = { current: false };
    await expandSidebarWithOptionalWindowGrow(ops, grown, () => {});
    state.maximized = true;
    state.width = 1920;
    await giveBackWindowWidth(ops, grown);
    expect(log.slice(3)).toEqual(['unmaximize', 'set 1640x700']);
  });

  it('stays collapsed when the window never grows, after 40 checks', async () => {
    const { ops } = fakeWindow(600, { follows: false });
    const innerSize = vi.spyOn(ops, 'innerSize');
    const grown = { current: false };
    const expand = vi.fn();
    expect(await expandSidebarWithOptionalWindowGrow(ops, grown, expand)).toBe(false);
    expect(innerSize).toHaveBeenCalledTimes(40);
    expect(expand).not.toHaveBeenCalled();
    expect(grown.current).toBe(false);
  });

  it('logs a failed resize and stays collapsed', async () => {
    const { ops } = fakeWindow(600);
    ops.setSize = async () => {
      throw new Error('Command window.set_size not allowed by ACL');
    };
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const grown = { current: true };
    const expand = vi.fn();
    expect(await expandSidebarWithOptionalWindowGrow(ops, grown, expand)).toBe(false);
    expect(error.mock.calls[0]?.[0]).toBe('error expandSidebarWithOptionalWindowGrow');
    expect(expand).not.toHaveBeenCalled();
    expect(grown.current).toBe(false);
    error.mockRestore();
  });
});
