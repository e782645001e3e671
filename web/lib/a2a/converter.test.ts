import type { UIMessageChunk } from 'ai';
import { describe, expect, it } from 'vitest';
import { EventConverter, mergeReasoning, type ConverterOptions } from './converter';
import type { A2aSessionState } from './session-state';
import { measureStringWork } from './testing/string-work';

type Fields = Record<string, unknown>;
type Event = Fields | string;

const thought = (text: string) => ({ kind: 'text', text, metadata: { adkThought: true } });
const answer = (text: string) => ({ kind: 'text', text, metadata: { adkThought: false } });
const plain = (text: string) => ({ kind: 'text', text });
const data = (value: Record<string, unknown>) => ({ kind: 'data', data: value });

const task = (extra: Fields = {}): Event => ({
  kind: 'task',
  id: 'task-1',
  contextId: 'ctx-1',
  status: { state: 'submitted' },
  ...extra,
});
const status = (state: string, parts: object[] | undefined, final = false, extra: Fields = {}) => ({
  kind: 'status-update',
  taskId: 'task-1',
  contextId: 'ctx-1',
  status: {
    state,
    ...(parts ? { message: { kind: 'message', role: 'agent', parts, taskId: 'task-1' } } : {}),
  },
  final,
  ...extra,
});
const artifact = (text: string, artifactId = 'answer') => ({
  kind: 'artifact-update',
  taskId: 'task-1',
  contextId: 'ctx-1',
  artifact: { artifactId, parts: [plain(text)] },
});

interface Run {
  chunks: UIMessageChunk[];
  reported: string[];
  session: A2aSessionState;
}

async function convert(
  events: Event[],
  options: Partial<ConverterOptions> & { clock?: number[] } = {},
): Promise<Run> {
  const chunks: UIMessageChunk[] = [];
  const reported: string[] = [];
  const session = options.session ?? {};
  const clock = options.clock ?? [];
  let tick = 0;
  async function* stream() {
    yield* events;
  }
  await new EventConverter(
    { write: (chunk) => chunks.push(chunk) },
    {
      session,
      contextPinned: false,
      reasoningEnabled: true,
      toolsEnabled: true,
      reportTaskId: (id) => reported.push(id),
      now: () => clock[Math.min(tick++, clock.length - 1)] ?? 0,
      ...options,
    },
  ).run(stream());
  return { chunks, reported, session };
}

const kinds = (chunks: UIMessageChunk[]) => chunks.map((chunk) => chunk.type);
const deltas = (chunks: UIMessageChunk[], type: 'text-delta' | 'reasoning-delta') =>
  chunks.flatMap((chunk) => (chunk.type === type ? [chunk.delta] : []));
const finish = (chunks: UIMessageChunk[]) => {
  const last = chunks.at(-1);
  if (last?.type !== 'finish') throw new Error(`last chunk is ${String(last?.type)}`);
  return last as { finishReason?: string; messageMetadata?: { a2a: Record<string, unknown> } };
};
const errorOf = (chunks: UIMessageChunk[]) =>
  chunks.flatMap((chunk) => (chunk.type === 'error' ? [chunk.errorText] : []));

describe('the event converter', () => {
  it('turns a typical stream into the reply chunks in order and reports the task once', async () => {
    const { chunks, reported } = await convert(
      [
        task(),
        status('working', [plain('Looking at the question')]),
        artifact('The answer'),
        status('completed', undefined, true),
      ],
      { clock: [1000, 1100, 1200, 1300] },
    );
    expect(kinds(chunks)).toEqual([
      'start',
      'start-step',
      'reasoning-start',
      'reasoning-delta',
      'text-start',
      'text-delta',
      'reasoning-end',
      'text-end',
      'finish-step',
      'finish',
    ]);
    expect(deltas(chunks, 'reasoning-delta')).toEqual(['Looking at the question']);
    expect(deltas(chunks, 'text-delta')).toEqual(['The answer']);
    expect(finish(chunks).finishReason).toBe('stop');
    expect(finish(chunks).messageMetadata?.a2a.reasoningDurationSec).toBe(1);
    expect(reported).toEqual(['task-1']);
    const ids = new Set(chunks.flatMap((chunk) => ('id' in chunk ? [chunk.id] : [])));
    expect([...ids].every((id) => id.length === 21)).toBe(true);
  });

  it.each([
    ['cumulative', ['Hel', 'Hello', 'Hello world'], ['Hel', 'lo', ' world'], 'Hello world'],
    ['incremental', ['Hel', 'lo', ' world'], ['Hel', 'lo', ' world'], 'Hello world'],
    [
      'not continuing',
      ['First draft', 'Second', 'Second take'],
      ['First draft', 'Second', ' take'],
      'First draftSecond take',
    ],
    ['repeated', ['Same', 'Same', ''], ['Same'], 'Same'],
  ])('writes %s artifact text once', async (_name, texts, expectedDeltas, shown) => {
    const { chunks } = await convert([task(), ...texts.map((text) => artifact(text))]);
    expect(deltas(chunks, 'text-delta')).toEqual(expectedDeltas);
    expect(deltas(chunks, 'text-delta').join('')).toBe(shown);
  });

  it('keeps one artifact per id, the newest whole, in the finish metadata', async () => {
    const { chunks } = await convert([
      task(),
      artifact('one', 'a'),
      artifact('two', 'b'),
      artifact('one more', 'a'),
    ]);
    const artifacts = finish(chunks).messageMetadata?.a2a.artifacts as { artifactId: string }[];
    expect(artifacts.map((entry) => entry.artifactId)).toEqual(['a', 'b']);
    expect(artifacts[0]).toMatchObject({ parts: [{ text: 'one more' }] });
  });

  it.each([
    [true, ['Thinking it over'], 'Thinking it over'],
    [false, [], undefined],
  ])(
    'puts unmarked status text into the reasoning (reasoning on: %s)',
    async (enabled, expected, steps) => {
      const { chunks } = await convert([task(), status('working', [plain('Thinking it over')])], {
        reasoningEnabled: enabled,
      });
      expect(deltas(chunks, 'reasoning-delta')).toEqual(expected);
      expect(deltas(chunks, 'text-delta')).toEqual([]);
      const a2a = finish(chunks).messageMetadata?.a2a ?? {};
      expect(a2a.reasoningSteps).toEqual(steps ? [{ kind: 'text', text: steps }] : undefined);
      expect('reasoningDurationSec' in a2a).toBe(enabled);
    },
  );

  it('shows `adkThought` false text of a task as reply text, but not in a status update', async () => {
    const { chunks } = await convert([
      task({
        status: { state: 'working', message: { parts: [answer('From the task'), thought('hmm')] } },
      }),
      status('working', [{ kind: 'text', text: 'not shown', metadata: { adk_thought: false } }]),
    ]);
    expect(deltas(chunks, 'text-delta')).toEqual(['From the task']);
    expect(deltas(chunks, 'reasoning-delta')).toEqual(['hmm']);
    expect(finish(chunks).messageMetadata?.a2a.parts).toHaveLength(2);
  });

  it.each([
    ['failed', undefined, 'Task failed'],
    ['failed', [plain('  connection refused \n')], 'connection refused'],
    ['rejected', [plain('not allowed')], 'not allowed'],
    ['auth-required', [], 'Task failed'],
  ])('ends a %s task with an error (%j)', async (state, parts, text) => {
    const session: A2aSessionState = { lastTaskId: 'earlier' };
    const { chunks } = await convert(
      [
        task(),
        status('working', [thought('working on it')]),
        status(state, parts, true),
        artifact('late'),
      ],
      { session },
    );
    expect(kinds(chunks).slice(-4)).toEqual(['reasoning-end', 'finish-step', 'error', 'finish']);
    expect(errorOf(chunks)).toEqual([text]);
    expect(finish(chunks).finishReason).toBe('error');
    expect(deltas(chunks, 'text-delta')).toEqual([]);
    expect(session.lastTaskId).toBeUndefined();
  });

  it('keeps the task of a final tool approval request for the next message', async () => {
    const session: A2aSessionState = {};
    const { chunks } = await convert(
      [
        task(),
        status('working', [thought('I should restart it')]),
        status(
          'input-required',
          [data({ type: 'toolApproval', reasoning: 'Restart billing?', options: ['yes', 'no'] })],
          true,
        ),
      ],
      { session },
    );
    expect(session.lastTaskId).toBe('task-1');
    expect(deltas(chunks, 'text-delta')).toEqual(['Restart billing?']);
    expect(chunks).toContainEqual({
      type: 'message-metadata',
      messageMetadata: { a2a: { toolApprovalOptions: ['yes', 'no'], contextId: 'ctx-1' } },
    });
    expect(kinds(chunks).indexOf('reasoning-end')).toBeLessThan(
      kinds(chunks).indexOf('text-start'),
    );
    expect(finish(chunks).finishReason).toBe('stop');

    // Any other finish empties it again.
    await convert([task(), status('completed', undefined, true)], { session });
    expect(session.lastTaskId).toBeUndefined();
  });

  it('treats an input-required status without approval as an ordinary status', async () => {
    const session: A2aSessionState = { lastTaskId: 'earlier' };
    const { chunks } = await convert(
      [task(), status('input-required', [plain('Which one?')], true)],
      {
        session,
      },
    );
    expect(deltas(chunks, 'reasoning-delta')).toEqual(['Which one?']);
    expect(session.lastTaskId).toBeUndefined();
  });

  it('merges short fragments into one block and opens a second for a new long thought', async () => {
    const long =
      'A completely different consideration that is clearly longer than sixty-four characters.';
    const { chunks } = await convert([
      task(),
      status('working', [thought('Reading')]),
      status('working', [thought(' the file')]),
      status('working', [thought('.')]),
      status('working', [thought('Reading the file. Then')]),
      status('working', [thought(long)]),
    ]);
    expect(kinds(chunks).filter((kind) => kind === 'reasoning-start')).toHaveLength(2);
    expect(deltas(chunks, 'reasoning-delta')).toEqual(['Reading', ' the file', '.', ' Then', long]);
    expect(finish(chunks).messageMetadata?.a2a.reasoningSteps).toEqual([
      { kind: 'text', text: 'Reading the file. Then' },
      { kind: 'text', text: long },
    ]);
  });

  it.each([
    ['', 'abc', 'abc'],
    ['abc', 'abcdef', 'abcdef'],
    ['abcdef', 'abc', 'abc'],
    ['abc', 'd', 'abcd'],
    ['abc', ' def', 'abc def'],
    ['abc ', 'def', 'abc def'],
    ['abc', 'def', 'def'],
    ['abc', ` ${'y'.repeat(64)}`, ` ${'y'.repeat(64)}`],
    ['abc', ` ${'y'.repeat(63)}`, `abc ${'y'.repeat(63)}`],
    ['abc', 'line\r\n\r\n\nnext', 'line\nnext'],
    ['abc', '\n\n', 'abc\n'],
    ['abc', '', 'abc'],
  ])('merges reasoning %j + %j into %j', (previous, incoming, merged) => {
    expect(mergeReasoning(previous, incoming)).toBe(merged);
  });

  it.each([
    [[0, 300, 400], 1],
    [[0, 2600, 2700], 3],
  ])('reports reasoning time in whole seconds, at least 1 (%j)', async (clock, seconds) => {
    const { chunks } = await convert(
      [
        task(),
        status('working', [thought('hm')]),
        artifact('x'),
        status('completed', undefined, true),
      ],
      { clock },
    );
    expect(finish(chunks).messageMetadata?.a2a.reasoningDurationSec).toBe(seconds);
  });

  it('builds data steps, replacing one with the same id, only when tools are enabled', async () => {
    const events = [
      task(),
      status('working', [data({ type: 'tool-call', id: 'call-1', name: 'search', args: 'q' })]),
      status('working', [data({ type: 'tool-result', id: 'call-1', result: 'found' })]),
      status('working', [data({ type: 'note' })]),
    ];
    const withTools = await convert(events);
    expect(finish(withTools.chunks).messageMetadata?.a2a.reasoningSteps).toEqual([
      {
        kind: 'data',
        id: 'call-1',
        name: 'search',
        type: 'tool-result',
        args: 'q',
        result: 'found',
        isUpdated: true,
      },
      { kind: 'data', type: 'note', isUpdated: true },
    ]);
    const withoutTools = await convert(events, { toolsEnabled: false });
    expect(finish(withoutTools.chunks).messageMetadata?.a2a.reasoningSteps).toEqual([]);
  });

  it('keeps the agent’s data only so deep, so that the reply can be copied and written', async () => {
    const deep = JSON.parse('{"a":'.repeat(100_000) + '1' + '}'.repeat(100_000)) as unknown;
    const { chunks } = await convert([
      task(),
      status('working', [data({ id: 'call-1', name: 'tool', response: deep })]),
      status('input-required', [data({ type: 'tool-approval', reasoning: 'Ok?', options: deep })]),
      status('completed', [data({ id: 'call-1', response: deep })], true),
    ]);
    const metadata = chunks.flatMap((chunk) =>
      chunk.type === 'message-metadata' || chunk.type === 'finish' ? [chunk.messageMetadata] : [],
    );
    expect(metadata).toHaveLength(2);
    for (const value of metadata) {
      expect(() => structuredClone(value)).not.toThrow();
      expect(JSON.stringify(value)).toContain('"{…}"');
    }
    expect(kinds(chunks).at(-1)).toBe('finish');
  });

  it('writes message text directly and keeps its parts', async () => {
    const { chunks, reported, session } = await convert([
      {
        kind: 'message',
        messageId: 'm',
        role: 'agent',
        contextId: 'ctx-9',
        parts: [plain('Hi '), plain('there')],
      },
    ]);
    expect(deltas(chunks, 'text-delta')).toEqual(['Hi there']);
    expect(reported).toEqual([]);
    expect(session.contextId).toBe('ctx-9');
    expect(finish(chunks).messageMetadata?.a2a).toMatchObject({
      contextId: 'ctx-9',
      parts: [{}, {}],
    });
  });

  it('keeps a pinned context and ignores events of unknown kinds', async () => {
    const session: A2aSessionState = { contextId: 'chat-1' };
    const { chunks } = await convert(
      [task(), { kind: 'surprise', taskId: 'x' }, 'not an object', artifact('ok')],
      {
        session,
        contextPinned: true,
      },
    );
    expect(session.contextId).toBe('chat-1');
    expect(deltas(chunks, 'text-delta')).toEqual(['ok']);
    expect(finish(chunks).messageMetadata?.a2a.contextId).toBe('chat-1');
  });

  it('ignores a throwing task listener', async () => {
    const { chunks } = await convert([task(), artifact('fine')], {
      reportTaskId: () => {
        throw new Error('listener broke');
      },
    });
    expect(finish(chunks).finishReason).toBe('stop');
  });

  it.each([
    [
      'an error with a message',
      new Error('stream broke'),
      ['finish-step', 'error', 'finish'],
      'stream broke',
    ],
    [
      'an error without a message',
      new Error(''),
      ['finish-step', 'error', 'finish'],
      'Task failed',
    ],
    [
      'an abort',
      Object.assign(new Error('The user aborted a request.'), { name: 'AbortError' }),
      ['abort'],
      undefined,
    ],
  ])('ends on %s after what was shown', async (_name, error, tail, text) => {
    const session: A2aSessionState = { lastTaskId: 'kept' };
    const chunks: UIMessageChunk[] = [];
    async function* events() {
      yield task();
      yield artifact('partial');
      throw error;
    }
    await new EventConverter(
      { write: (chunk) => chunks.push(chunk) },
      {
        session,
        contextPinned: false,
        reasoningEnabled: true,
        toolsEnabled: true,
        reportTaskId: () => undefined,
      },
    ).run(events());
    expect(kinds(chunks).slice(-tail.length - 1)).toEqual(['text-end', ...tail]);
    expect(deltas(chunks, 'text-delta')).toEqual(['partial']);
    expect(errorOf(chunks)).toEqual(text ? [text] : []);
    expect(session.lastTaskId).toBe('kept');
  });

  it('ends with an abort when the connection breaks after the user cancelled', async () => {
    const controller = new AbortController();
    const chunks: UIMessageChunk[] = [];
    async function* events() {
      yield task();
      controller.abort();
      throw new Error('aborted');
    }
    await new EventConverter(
      { write: (chunk) => chunks.push(chunk) },
      {
        session: {},
        contextPinned: false,
        reasoningEnabled: true,
        toolsEnabled: true,
        signal: controller.signal,
        reportTaskId: () => undefined,
      },
    ).run(events());
    expect(chunks.at(-1)).toEqual({ type: 'abort', reason: 'aborted' });
    expect(errorOf(chunks)).toEqual([]);
  });
});

describe('the event converter on a chatty stream', () => {
  const count = 3000;

  it('handles thousands of thoughts that do not continue each other without going over the earlier ones', async () => {
    const thoughts = Array.from(
      { length: count },
      (_, n) =>
        `Thought ${n}: a consideration that does not continue the one before it, number ${n}.`,
    );
    let run: Run | undefined;
    const work = await measureStringWork(async () => {
      run = await convert([task(), ...thoughts.map((text) => status('working', [thought(text)]))]);
    });
    const chunks = run?.chunks ?? [];
    expect(kinds(chunks).filter((kind) => kind === 'reasoning-start')).toHaveLength(count);
    expect(finish(chunks).messageMetadata?.a2a.reasoningSteps).toEqual(
      thoughts.map((text) => ({ kind: 'text', text })),
    );
    // A few operations per event, not one per earlier thought.
    expect(work.calls).toBeLessThan(20 * count);
  });

  it('grows one thought from thousands of fragments without reading the text so far', async () => {
    const fragments = Array.from({ length: count }, (_, n) => ` w${n}`);
    let run: Run | undefined;
    const work = await measureStringWork(async () => {
      run = await convert([task(), ...fragments.map((text) => status('working', [thought(text)]))]);
    });
    const chunks = run?.chunks ?? [];
    expect(kinds(chunks).filter((kind) => kind === 'reasoning-start')).toHaveLength(1);
    expect(finish(chunks).messageMetadata?.a2a.reasoningSteps).toEqual([
      { kind: 'text', text: fragments.join('') },
    ]);
    // Nothing longer than one event's own text is searched, compared or cut.
    expect(work.longest).toBeLessThanOrEqual(Math.max(...fragments.map((text) => text.length)));
  });

  it('updates the step of an earlier thought that a later one continues, found among many', async () => {
    const earlier = 'An earlier thought that is long enough to stand on its own as a thought.';
    const others = Array.from(
      { length: 50 },
      (_, n) => `Another thought, number ${n}, that has nothing to do with the earlier one at all.`,
    );
    const { chunks } = await convert([
      task(),
      status('working', [thought(earlier)]),
      ...others.map((text) => status('working', [thought(text)])),
      status('working', [thought(`${earlier} And it goes on.`)]),
    ]);
    const steps = finish(chunks).messageMetadata?.a2a.reasoningSteps as { text: string }[];
    expect(steps).toHaveLength(51);
    expect(steps[0]).toEqual({ kind: 'text', text: `${earlier} And it goes on.` });
    expect(steps.slice(1).map((step) => step.text)).toEqual(others);
  });

  it('keeps thousands of tool steps and artifacts, each found again by its id', async () => {
    const events: Event[] = [task()];
    for (let n = 0; n < count; n++) {
      events.push(status('working', [data({ id: `call-${n}`, name: 'tool', args: n })]));
      events.push(artifact(`piece ${n}`, `artifact-${n}`));
    }
    events.push(status('working', [data({ id: 'call-0', result: 'first done' })]));
    events.push(artifact('piece 0, again', 'artifact-0'));
    let run: Run | undefined;
    const work = await measureStringWork(async () => {
      run = await convert(events);
    });
    const a2a = finish(run?.chunks ?? []).messageMetadata?.a2a ?? {};
    const steps = a2a.reasoningSteps as Record<string, unknown>[];
    const artifacts = a2a.artifacts as { artifactId: string; parts: { text: string }[] }[];
    expect(steps).toHaveLength(count);
    expect(steps[0]).toMatchObject({ id: 'call-0', args: 0, result: 'first done' });
    expect(artifacts).toHaveLength(count);
    expect(artifacts[0]?.parts[0]?.text).toBe('piece 0, again');
    expect(work.calls).toBeLessThan(20 * events.length);
  });
});
