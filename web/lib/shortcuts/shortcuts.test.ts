// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { shortcutOf } from './shortcuts';

afterEach(() => document.body.replaceChildren());

function press(
  init: KeyboardEventInit,
  target: 'body' | 'input' | 'textarea' | 'checkbox' | 'editable' = 'body',
) {
  let element: HTMLElement = document.body;
  if (target !== 'body') {
    element = document.createElement(target === 'checkbox' || target === 'input' ? 'input' : 'div');
    if (target === 'textarea') element = document.createElement('textarea');
    if (target === 'checkbox') (element as HTMLInputElement).type = 'checkbox';
    if (target === 'editable') element.setAttribute('contenteditable', 'true');
    document.body.append(element);
  }
  let found: ReturnType<typeof shortcutOf> = null;
  element.addEventListener('keydown', (event) => (found = shortcutOf(event)), { once: true });
  element.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
  return found;
}

describe('shortcut of a key press', () => {
  it.each([
    [{ ctrlKey: true, code: 'KeyN', key: 'n' }, 'body', 'newChat'],
    [{ ctrlKey: true, code: 'KeyN', key: 'т' }, 'textarea', 'newChat'],
    [{ ctrlKey: true, code: 'KeyK', key: 'k' }, 'input', 'searchChats'],
    [{ ctrlKey: true, code: 'Comma', key: ',' }, 'body', 'settings'],
    [{ ctrlKey: true, code: '', key: 'k' }, 'body', 'searchChats'],
    [{ ctrlKey: true, code: 'Unidentified', key: 'N' }, 'body', 'newChat'],
    [{ ctrlKey: true, code: '', key: 'т' }, 'body', null],
    [{ key: '/', code: 'Slash' }, 'body', 'focusInput'],
    [{ key: '/', code: 'Slash' }, 'checkbox', 'focusInput'],
    // Typed where it is typed, never taken.
    [{ key: '/', code: 'Slash' }, 'input', null],
    [{ key: '/', code: 'Slash' }, 'textarea', null],
    [{ key: '/', code: 'Slash' }, 'editable', null],
    // Keys a text field uses, and other chords, are left alone.
    [{ ctrlKey: true, code: 'KeyA', key: 'a' }, 'input', null],
    [{ ctrlKey: true, shiftKey: true, code: 'KeyK', key: 'K' }, 'body', null],
    [{ ctrlKey: true, altKey: true, code: 'KeyN', key: 'n' }, 'body', null],
    [{ key: 'n', code: 'KeyN' }, 'body', null],
    [{ key: 'Escape', code: 'Escape' }, 'body', null],
  ] as const)('%j in %s is %s', (init, target, expected) => {
    expect(press(init, target)).toBe(expected);
  });

  it('leaves every key to an open dialog or menu', () => {
    const dialog = document.createElement('div');
    dialog.setAttribute('aria-modal', 'true');
    document.body.append(dialog);
    expect(press({ ctrlKey: true, code: 'KeyK', key: 'k' })).toBeNull();
    expect(press({ key: '/', code: 'Slash' })).toBeNull();
  });
});
