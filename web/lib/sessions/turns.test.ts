import type { UIMessage } from 'ai';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  announceRegeneration,
  archiveLastAnswer,
  regeneratedTurnTaskId,
  reportSessionTask,
  withPreviousVersions,
  withSessionTaskId,
} from './turns';

const user = (id: string, sessionTaskId?: string): UIMessage => ({
  id,
  role: 'user',
  parts: [{ type: 'text', text: id }],
  ...(sessionTaskId ? { metadata: { orlune: { sessionTaskId, attachments: [] } } } : {}),
});
const answer = (id: string, text = id, metadata?: Record<string, unknown>): UIMessage => ({
  id,
  role: 'assistant',
  parts: [{ type: 'text', text }],
  ...(metadata ? { metadata } : {}),
});

afterEach(() => {
  vi.useRealTimers();
});

describe('reporting the task of a turn', () => {
  it('gives up waiting after 10 s and leaves the request running', async () => {
    vi.useFakeTimers();
    let settled = false;
    const service = { addSessionTask: () => new Promise<void>(() => undefined) };
    const reporting = reportSessionTask(service, 's', 't').then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(9_999);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await reporting;
    expect(settled).toBe(true);
  });

  it('ignores a failure of the session service', async () => {
    const service = { addSessionTask: async () => Promise.reject(new Error('503')) };
    await expect(reportSessionTask(service, 's', 't')).resolves.toBeUndefined();
  });

  it.each([
    ['the last user message', [user('u1'), answer('a1'), user('u2')], 'u2'],
    ['the last user message before an answer', [user('u1'), answer('a1')], 'u1'],
  ])('marks %s with the task', (_case, messages, marked) => {
    const updated = withSessionTaskId(messages, 'task-9');
    expect(updated.find((m) => m.id === marked)?.metadata).toEqual({
      orlune: { sessionTaskId: 'task-9' },
    });
    expect(updated.filter((m) => m.metadata !== undefined)).toHaveLength(1);
  });

  it('keeps the other metadata and leaves a marked message as it is', () => {
    const marked = [user('u1', 'task-9')];
    expect(withSessionTaskId(marked, 'task-9')).toBe(marked);
    expect(withSessionTaskId([user('u1', 'old')], 'new')[0]?.metadata).toEqual({
      orlune: { sessionTaskId: 'new', attachments: [] },
    });
  });
});

describe('regenerating the last answer', () => {
  it('keeps a deep copy of the answer after its earlier versions', () => {
    const older = [{ type: 'text' as const, text: 'first try' }];
    const last = answer('a1', 'second try', { previousVersions: [older] });
    const versions = archiveLastAnswer([user('u1'), last]);
    expect(versions).toEqual([older, [{ type: 'text', text: 'second try' }]]);
    expect(versions?.[1]).not.toBe(last.parts);
  });

  it('keeps the plain content of an answer without parts', () => {
    const legacy = { id: 'a', role: 'assistant', parts: [], content: 'old text' } as UIMessage;
    expect(archiveLastAnswer([legacy])).toEqual([[{ type: 'text', text: 'old text' }]]);
  });

  it('has nothing to keep when the last message is not an answer', () => {
    expect(archiveLastAnswer([answer('a0'), user('u1')])).toBeUndefined();
  });

  it.each([
    [
      'the nearest user message before the answer',
      [user('u1', 't1'), user('u2', 't2'), answer('a')],
      't2',
    ],
    ['past other answers', [user('u1', 't1'), answer('a0'), answer('a')], 't1'],
    [
      'nothing when that user message has no task',
      [user('u1', 't1'), user('u2'), answer('a')],
      undefined,
    ],
    ['nothing when the answer is the first message', [answer('a')], undefined],
  ])('names %s', (_case, messages, taskId) => {
    expect(regeneratedTurnTaskId(messages)).toBe(taskId);
  });

  it('announces the turn to the session service and ignores its failure', async () => {
    const asked: string[] = [];
    const service = {
      regenerateSessionTask: async (sessionId: string, taskId: string) => {
        asked.push(`${sessionId}/${taskId}`);
        throw new Error('gone');
      },
    };
    await announceRegeneration(service, 'chat', [user('u1', 't1'), answer('a')]);
    await announceRegeneration(service, 'chat', [user('u1'), answer('a')]);
    expect(asked).toEqual(['chat/t1']);
  });

  it('puts the kept versions on the new answer of the regenerated turn only', () => {
    const versions = [[{ type: 'text' as const, text: 'before' }]];
    const updated = withPreviousVersions(
      [user('u'), answer('new', 'new', { a2a: {} })],
      versions,
      'u',
    );
    expect(updated[1]?.metadata).toEqual({ a2a: {}, previousVersions: versions });
    // A regeneration that failed before any answer: the last answer is the previous turn's.
    const failed = [user('u0'), answer('a0'), user('u')];
    expect(withPreviousVersions(failed, versions, 'u')).toBe(failed);
  });
});
