import { describe, expect, it } from 'vitest';
import { fileUrlToPath } from './file-url';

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
