// @vitest-environment jsdom
// The choices of a tool approval request under the last answer: offered as buttons only for a
// short list of short texts, only once the answer has ended and an answer can be sent.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { ChatStatus, UIMessage } from 'ai';
import { afterEach, describe, expect, it, vi } from 'vitest';
import '@/components/ui/test-utils';
import { initTranslations } from '@/lib/i18n';
import { ru } from '@/lib/i18n/resources/ru';
import { ThemeProvider } from '@/lib/theme';
import { chatRu } from '../translations';
import { MAX_APPROVAL_CHOICES, MAX_APPROVAL_LABEL } from './approval-options';
import { MessageList } from './message-list';

initTranslations({ ru: { translation: { ...ru, ...chatRu } } });

afterEach(cleanup);

const question: UIMessage = {
  id: 'u1',
  role: 'user',
  parts: [{ type: 'text', text: 'Перезапусти' }],
};
const request = (options: unknown): UIMessage => ({
  id: 'a1',
  role: 'assistant',
  parts: [{ type: 'text', text: 'Reply "yes" to approve or "no" to cancel.' }],
  metadata: { a2a: { toolApprovalOptions: options, contextId: 'ctx-1' } },
});

function show(messages: UIMessage[], status: ChatStatus = 'ready', onChoose = vi.fn()) {
  render(
    <ThemeProvider preference="light" onPreferenceChange={() => {}}>
      <MessageList
        messages={messages}
        status={status}
        error={undefined}
        agent={{ name: 'Орлан' }}
        regenerate={() => {}}
        historyLoadingInitial={false}
        historySkeletonCount={0}
        chatId="chat-1"
        onChoose={onChoose}
      />
    </ThemeProvider>,
  );
  return onChoose;
}

const choices = () => {
  const group = screen.queryByRole('group', { name: 'Варианты ответа' });
  return [...(group?.querySelectorAll('button') ?? [])].map((button) => button.textContent);
};

describe('approval choices', () => {
  it.each<[string, unknown, string[]]>([
    [
      'labelled objects',
      [
        { id: 'approve', label: 'Approve' },
        { id: 'reject', label: 'Reject' },
      ],
      ['Approve', 'Reject'],
    ],
    ['texts', ['yes', 'no'], ['yes', 'no']],
    ['no options', undefined, []],
    ['an empty list', [], []],
    ['not a list', { approve: 'Approve' }, []],
    ['an object without a label', [{ id: 'approve' }], []],
    ['a blank label', ['yes', '  '], []],
    ['a label too long', ['yes', 'x'.repeat(MAX_APPROVAL_LABEL + 1)], []],
    ['too many choices', Array.from({ length: MAX_APPROVAL_CHOICES + 1 }, (_, i) => `c${i}`), []],
    ['the same label twice', ['yes', 'yes'], []],
    ['a number', ['yes', 1], []],
  ])('%s', (_, options, shown) => {
    show([question, request(options)]);
    expect(choices()).toEqual(shown);
  });

  it('sends the chosen label', () => {
    const onChoose = show([question, request([{ id: 'reject', label: 'Reject' }])]);
    fireEvent.click(screen.getByRole('button', { name: 'Reject' }));
    expect(onChoose).toHaveBeenCalledWith('Reject');
  });

  it.each<[string, UIMessage[], ChatStatus]>([
    ['while the answer streams', [question, request(['yes'])], 'streaming'],
    ['under an earlier answer', [question, request(['yes']), { ...question, id: 'u2' }], 'ready'],
  ])('are not offered %s', (_, messages, status) => {
    show(messages, status);
    expect(choices()).toEqual([]);
  });
});
