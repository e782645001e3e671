// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { inputHeight } from './input-height';
import { MessageInput } from './message-input';
import { renderThemed } from './test-utils';

afterEach(cleanup);

describe('input height rule', () => {
  it.each([
    [0, 40],
    [20, 40],
    [29, 40],
    [40, 40],
    [60, 60],
    [69, 60],
    [71, 80],
    [180, 180],
    [200, 200],
    [400, 200],
  ])('content %s px → %s px', (content, height) => {
    expect(inputHeight(content)).toBe(height);
  });
});

describe('MessageInput', () => {
  // jsdom does no layout: each line of the measured text counts as 20 px.
  const scrollHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'scrollHeight');
  beforeAll(() => {
    Object.defineProperty(HTMLElement.prototype, 'scrollHeight', {
      configurable: true,
      get(this: HTMLElement) {
        return (this.textContent ?? '').split('\n').length * 20;
      },
    });
  });
  afterAll(() => {
    if (scrollHeight) {
      Object.defineProperty(HTMLElement.prototype, 'scrollHeight', scrollHeight);
    }
  });

  const textbox = () => screen.getByRole<HTMLTextAreaElement>('textbox');
  const lines = (count: number) => Array.from({ length: count }, (_, i) => `line ${i}`).join('\n');

  it('grows in 20 px steps from 40 to 200 px and returns to 40 px when cleared', () => {
    renderThemed(<MessageInput onSend={() => {}} />);
    const heights = [1, 2, 3, 4, 9, 10, 11, 30].map((count) => {
      fireEvent.change(textbox(), { target: { value: lines(count) } });
      return textbox().style.height;
    });
    expect(heights).toEqual(['40px', '40px', '60px', '80px', '180px', '200px', '200px', '200px']);
    fireEvent.change(textbox(), { target: { value: '' } });
    expect(textbox().style.height).toBe('40px');
  });

  it('sends on Enter, keeps Shift+Enter for a new line, and clears the text', () => {
    const onSend = vi.fn();
    renderThemed(<MessageInput onSend={onSend} sendLabel="Send" />);
    fireEvent.change(textbox(), { target: { value: 'hello' } });
    expect(fireEvent.keyDown(textbox(), { key: 'Enter', shiftKey: true })).toBe(true);
    expect(onSend).not.toHaveBeenCalled();

    expect(fireEvent.keyDown(textbox(), { key: 'Enter' })).toBe(false);
    expect(onSend).toHaveBeenCalledWith('hello');
    expect(textbox().value).toBe('');

    // Nothing to send: Enter still inserts no line break and sends nothing.
    fireEvent.change(textbox(), { target: { value: '   ' } });
    expect(fireEvent.keyDown(textbox(), { key: 'Enter' })).toBe(false);
    expect(onSend).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Send' })).toHaveProperty('disabled', true);
  });

  it.each([
    ['during the composition', { isComposing: true }],
    ['as WebKit sends it after the composition ended', { keyCode: 229 }],
  ])('leaves the Enter that commits an input-method composition alone: %s', (_case, marks) => {
    const onSend = vi.fn();
    renderThemed(<MessageInput onSend={onSend} />);
    fireEvent.change(textbox(), { target: { value: 'にほん' } });
    // The Enter that commits the composition must neither send nor be swallowed.
    expect(fireEvent.keyDown(textbox(), { key: 'Enter', ...marks })).toBe(true);
    expect(onSend).not.toHaveBeenCalled();
    expect(textbox().value).toBe('にほん');

    fireEvent.keyDown(textbox(), { key: 'Enter' });
    expect(onSend).toHaveBeenCalledWith('にほん');
  });

  it.each([
    ['disabled', { disabled: true }],
    ['read-only', { editable: false }],
  ])('sends nothing while %s, and both buttons are disabled', (_, flags) => {
    const onSend = vi.fn();
    renderThemed(
      <MessageInput
        {...flags}
        onSend={onSend}
        onAddAttachment={() => {}}
        attachments={[{ id: 'a', kind: 'file', name: 'notes.txt' }]}
        sendLabel="Send"
        attachLabel="Attach"
      />,
    );
    fireEvent.keyDown(textbox(), { key: 'Enter' });
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Send' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Attach' })).toHaveProperty('disabled', true);
    expect(textbox().style.cursor).toBe('not-allowed');
  });

  it('sends an attachment without text', () => {
    const onSend = vi.fn();
    renderThemed(
      <MessageInput onSend={onSend} attachments={[{ id: 'a', kind: 'file', name: 'notes.txt' }]} />,
    );
    fireEvent.keyDown(textbox(), { key: 'Enter' });
    expect(onSend).toHaveBeenCalledWith('');
  });

  it("shows a replacement in the send button's place, at the end of the footer", () => {
    const { container } = renderThemed(
      <MessageInput
        onSend={() => {}}
        sendLabel="Send"
        footerActions={<button type="button">Settings</button>}
        sendReplacement={<button type="button">Stop</button>}
      />,
    );
    expect(screen.queryByRole('button', { name: 'Send' })).toBeNull();
    const buttons = [...container.querySelectorAll('button')].map((button) => button.textContent);
    expect(buttons.at(-1)).toBe('Stop');
  });
});
