import { describe, expect, it } from 'vitest';
import { catalogueState } from './catalogue-grid';

describe('catalogue state view', () => {
  it.each([
    ['a failed read', { isError: true, isLoading: false, count: 0, search: 'x' }, 'error'],
    [
      'a failed read without search',
      { isError: true, isLoading: false, count: 0, search: '' },
      'error',
    ],
    [
      'a failed refresh keeps the loaded cards',
      { isError: true, isLoading: false, count: 4, search: '' },
      undefined,
    ],
    [
      'a search that matches nothing',
      { isError: false, isLoading: false, count: 0, search: 'zz' },
      'notFound',
    ],
    [
      'an empty list without search',
      { isError: false, isLoading: false, count: 0, search: '' },
      'noData',
    ],
    [
      'the first page loading',
      { isError: false, isLoading: true, count: 0, search: '' },
      undefined,
    ],
    ['cards shown', { isError: false, isLoading: false, count: 3, search: 'a' }, undefined],
  ] as const)('%s', (_case, list, expected) => {
    expect(catalogueState(list)).toBe(expected);
  });
});
