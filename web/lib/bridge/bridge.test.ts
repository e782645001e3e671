import { afterEach, describe, expect, it, vi } from 'vitest';
import { announceAppReady, invoke, isInsideShell } from './index';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('shell bridge', () => {
  it('reports no shell in a plain browser and refuses commands', async () => {
    vi.stubGlobal('window', {});
    expect(isInsideShell()).toBe(false);
    await expect(invoke('anything')).rejects.toThrow(/not available/);
    await expect(announceAppReady()).resolves.toBeUndefined();
  });

  it('announces readiness once and swallows a rejection', async () => {
    const bridgeInvoke = vi.fn(() => Promise.reject(new Error('unknown command')));
    vi.stubGlobal('window', { __ORLUNE__: { invoke: bridgeInvoke, listen: vi.fn() } });

    expect(isInsideShell()).toBe(true);
    await expect(announceAppReady()).resolves.toBeUndefined();
    await expect(announceAppReady()).resolves.toBeUndefined();

    expect(bridgeInvoke).toHaveBeenCalledTimes(1);
    expect(bridgeInvoke).toHaveBeenCalledWith('app_ready', {});
  });

  it('passes commands and their arguments through', async () => {
    const bridgeInvoke = vi.fn(() => Promise.resolve({ ok: true }));
    vi.stubGlobal('window', { __ORLUNE__: { invoke: bridgeInvoke, listen: vi.fn() } });

    await expect(invoke<{ ok: boolean }>('get_settings', { key: 'theme' })).resolves.toEqual({
      ok: true,
    });
    expect(bridgeInvoke).toHaveBeenCalledWith('get_settings', { key: 'theme' });
  });
});
