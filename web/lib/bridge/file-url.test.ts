import { afterEach, describe, expect, it, vi } from 'vitest';
import { fileUrlToPath, localFileUrl } from './file-url';
import { installFakeShell } from './testing/fake-shell';

describe('file URL to path', () => {
  it.each([
    ['file:///home/user/My%20Pictures/cat.png', '/home/user/My Pictures/cat.png'],
    ['file:///C:/Users/me/%D0%A4%D0%BE%D1%82%D0%BE.jpg', 'C:/Users/me/Фото.jpg'],
    ['file:///d:/x.txt', 'd:/x.txt'],
    ['FILE:///tmp/a.txt', '/tmp/a.txt'],
    ['file:///tmp/100%25.txt', '/tmp/100%.txt'],
    ['file:///C:', '/C:'],
    ['/home/user/plain path.txt', '/home/user/plain path.txt'],
    ['C:\\Users\\me\\a.txt', 'C:\\Users\\me\\a.txt'],
    ['https://example.com/a%20b', 'https://example.com/a%20b'],
  ])('%s → %s', (input, path) => {
    expect(fileUrlToPath(input)).toBe(path);
  });
});

describe('local-file URL', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('encodes the whole path inside the shell, so it reads back to the same path', () => {
    installFakeShell();
    const path = '/home/user/Мои файлы/a#b?c%d.png';
    const url = localFileUrl(path) ?? '';
    expect(url).toBe(`orlune-file://localhost/${encodeURIComponent(path)}`);
    expect(decodeURIComponent(new URL(url).pathname.slice(1))).toBe(path);
  });

  it('is not offered outside the shell', () => {
    vi.stubGlobal('window', {});
    expect(localFileUrl('/tmp/a.png')).toBeUndefined();
  });
});
