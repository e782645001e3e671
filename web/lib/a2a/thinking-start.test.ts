// @vitest-environment jsdom
import type { UIMessageChunk } from 'ai';
import { afterEach, describe, expect, it } from 'vitest';
import { EventConverter } from './converter';
import { thinkingStartOf } from './thinking-start';

const thought = (text: string) => ({
  kind: 'status-update',
  taskId: 'task-7',
  status: {
    state: 'working',
    message: {
      kind: 'message',
      role: 'agent',
      parts: [{ kind: 'text', text, metadata: { adkThought: true } }],
    },
  },
});
const done = {
  kind: 'status-update',
  taskId: 'task-7',
  status: { state: 'completed' },
  final: true,
};

/** Runs one reply of `events` with the clock standing at `at` ms; answers its chunks. */
async function reply(events: object[], at: number, reasoningStartedAt?: number) {
  const chunks: UIMessageChunk[] = [];
  async function* stream() {
    yield* events;
  }
  await new EventConverter(
    { write: (chunk) => chunks.push(chunk) },
    {
      session: {},
      contextPinned: true,
      reasoningEnabled: true,
      toolsEnabled: true,
      reportTaskId: () => undefined,
      now: () => at,
      reasoningStartedAt,
    },
  ).run(stream());
  return chunks;
}

afterEach(() => sessionStorage.clear());

describe('the thinking time of a resumed reply', () => {
  it('counts from when the agent began thinking, not from the resumption', async () => {
    // The first page saw the thinking begin at 1 s, then was reloaded mid-reply (the stream cut).
    const cut = new AbortController();
    const first = new EventConverter(
      { write: () => undefined },
      {
        session: {},
        contextPinned: true,
        reasoningEnabled: true,
        toolsEnabled: true,
        reportTaskId: () => undefined,
        now: () => 1_000,
        signal: cut.signal,
      },
    );
    async function* untilCut() {
      yield thought('Researching.');
      cut.abort();
      yield thought('Researching. Step 2.');
    }
    await first.run(untilCut());
    expect(thinkingStartOf('task-7')).toBe(1_000);

    // The resumed reply ends at 21 s: 20 s of thinking, and the start is forgotten.
    const chunks = await reply(
      [thought('Researching. Step 2.'), done],
      21_000,
      thinkingStartOf('task-7'),
    );
    const finish = chunks.find((chunk) => chunk.type === 'finish');
    expect(finish?.type === 'finish' && finish.messageMetadata).toMatchObject({
      a2a: { reasoningDurationSec: 20 },
    });
    expect(thinkingStartOf('task-7')).toBeUndefined();
  });
});
