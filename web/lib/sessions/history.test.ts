import type { UIMessage } from 'ai';
import { describe, expect, it } from 'vitest';
import type { MessageAnchor } from './anchors';
import { ChatHistory, historyWindow, loadAnchorWindow, placeholderBubbleCount } from './history';
import { rememberStoppedTask, stoppedAnswerOf } from './stopped';

/** A finished task of one turn as an agent answers it. */
function task(id: string, state = 'completed') {
  return {
    kind: 'task',
    id,
    contextId: 'chat',
    status: { state },
    history: [
      {
        kind: 'message',
        role: 'user',
        messageId: `${id}-q`,
        parts: [{ kind: 'text', text: `question ${id}` }],
      },
      {
        kind: 'message',
        role: 'agent',
        messageId: `${id}-a`,
        parts: [{ kind: 'text', text: `answer ${id}` }],
      },
    ],
  };
}

/** The agent's tasks by id; any other id fails as an unknown task does. */
function agent(tasks: Record<string, ReturnType<typeof task>>) {
  const asked: string[] = [];
  const readTask = async (taskId: string) => {
    asked.push(taskId);
    const found = tasks[taskId];
    if (!found) throw new Error(`Task not found: ${taskId}`);
    return found;
  };
  return { readTask, asked };
}

const turns = (count: number): MessageAnchor[] =>
  Array.from({ length: count }, (_, i) => ({ taskId: `t${i + 1}`, regeneratedTasksId: [] }));

const allTasks = (count: number) =>
  Object.fromEntries(turns(count).map(({ taskId }) => [taskId, task(taskId)]));

/** The turns a list of messages holds, by the number of their question. */
const turnNumbers = (messages: UIMessage[]) =>
  messages.flatMap((m) => (m.role === 'user' ? [Number(m.id.slice(1, m.id.indexOf('-')))] : []));

const range = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe('history windows', () => {
  it.each([
    [30, { start: 18, end: 30 }],
    [18, { start: 6, end: 18 }],
    [6, { start: 0, end: 6 }],
    [12, { start: 0, end: 12 }],
    [0, { start: 0, end: 0 }],
  ])('the window ending at %i', (end, expected) => {
    expect(historyWindow(end)).toEqual(expected);
  });

  it.each([
    [0, 0],
    [1, 2],
    [12, 24],
    [30, 24],
  ])('%i turns show %i placeholder bubbles', (count, bubbles) => {
    expect(placeholderBubbleCount(count)).toBe(bubbles);
  });

  it.each([
    [30, [range(19, 30), range(7, 18), range(1, 6)]],
    [24, [range(13, 24), range(1, 12)]],
    [12, [range(1, 12)]],
    [5, [range(1, 5)]],
  ])('a chat of %i turns opens with the newest and pages back', async (count, pages) => {
    const { readTask } = agent(allTasks(count));
    const history = new ChatHistory(turns(count), readTask);
    const latest = await history.loadLatest();
    const loaded = [turnNumbers(latest?.messages ?? [])];
    while (history.hasOlder()) loaded.push(turnNumbers((await history.loadOlder()) ?? []));
    expect(loaded).toEqual(pages);
    expect(history.start).toBe(0);
    expect(await history.loadOlder()).toBeUndefined();
  });

  it('loads one older window at a time and nothing before the newest is in', async () => {
    const reader = agent(allTasks(30));
    const history = new ChatHistory(turns(30), reader.readTask);
    expect(await history.loadOlder()).toBeUndefined();
    await history.loadLatest();
    const [first, second] = await Promise.all([history.loadOlder(), history.loadOlder()]);
    expect([turnNumbers(first ?? []), second]).toEqual([range(7, 18), undefined]);
    expect(reader.asked).toHaveLength(24);
  });

  it('moves past an older window whose tasks cannot be read, adding nothing', async () => {
    let failing = false;
    const reader = agent(allTasks(20));
    const history = new ChatHistory(turns(20), (taskId) =>
      failing ? Promise.reject(new Error('offline')) : reader.readTask(taskId),
    );
    await history.loadLatest();
    failing = true;
    // Each unreadable turn contributes nothing; the window still moves on.
    expect(await history.loadOlder()).toEqual([]);
    expect(history.start).toBe(0);
  });

  it('reads one task after another, never two at once', async () => {
    let running = 0;
    let most = 0;
    const readTask = async (taskId: string) => {
      running += 1;
      most = Math.max(most, running);
      await new Promise((resolve) => setTimeout(resolve, 1));
      running -= 1;
      return task(taskId);
    };
    await loadAnchorWindow(turns(5), { start: 0, end: 5 }, readTask);
    expect(most).toBe(1);
  });
});

describe('reading a turn', () => {
  const regenerated: MessageAnchor = { taskId: 'first', regeneratedTasksId: ['again', 'newest'] };

  it.each([
    ['from its newest regenerated task', ['first', 'again', 'newest'], 'newest', ['newest']],
    [
      'from the one before when the newest is gone',
      ['first', 'again'],
      'again',
      ['newest', 'again'],
    ],
    ['from its first task when both are gone', ['first'], 'first', ['newest', 'again', 'first']],
    ['as nothing when no task can be read', [], undefined, ['newest', 'again', 'first']],
  ])('a turn regenerated twice is read %s', async (_case, present, readFrom, asked) => {
    const tasks = Object.fromEntries(present.map((id) => [id, task(id)]));
    const reader = agent(tasks);
    const { messages } = await loadAnchorWindow(
      [regenerated],
      { start: 0, end: 1 },
      reader.readTask,
    );
    expect(reader.asked).toEqual(asked);
    expect(messages.map((m) => m.id)).toEqual(readFrom ? [`${readFrom}-q`, `${readFrom}-a`] : []);
  });

  it.each([
    ['working', 'working', 't3'],
    ['submitted', 'submitted', 't3'],
    ['completed', 'completed', undefined],
    ['input-required', 'input-required', undefined],
  ])('a last turn that is %s is resumed: %s', async (_case, state, resume) => {
    const tasks = { ...allTasks(3), t3: task('t3', state) };
    const latest = await new ChatHistory(turns(3), agent(tasks).readTask).loadLatest();
    expect(latest?.resumeA2aTaskId).toBe(resume);
  });

  it('resumes from the last task read, even when the newest turn cannot be read', async () => {
    const tasks = { t1: task('t1'), t2: task('t2', 'working') };
    const latest = await new ChatHistory(turns(3), agent(tasks).readTask).loadLatest();
    expect(latest?.resumeA2aTaskId).toBe('t2');
  });

  it('drops a load whose last task arrives after the chat was closed', async () => {
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const readTask = async (taskId: string) => {
      await gate;
      return task(taskId);
    };
    const history = new ChatHistory(turns(1), readTask);
    const loading = history.loadLatest();
    history.close();
    release();
    expect(await loading).toBeUndefined();
    expect(history.hasOlder()).toBe(false);
  });
});

describe('a stopped turn', () => {
  const stoppedOf = (messages: UIMessage[]) => messages.map((m) => stoppedAnswerOf(m).stopped);

  it('read back canceled shows its answer stopped and is not resumed', async () => {
    const tasks = { ...allTasks(2), t2: task('t2', 'canceled') };
    const latest = await new ChatHistory(turns(2), agent(tasks).readTask).loadLatest();
    expect(latest?.resumeA2aTaskId).toBeUndefined();
    expect(stoppedOf(latest?.messages ?? [])).toEqual([false, false, false, true]);
  });

  it('canceled before the agent answered anything gets an empty stopped answer', async () => {
    const asked = { ...task('t1', 'canceled'), history: task('t1').history.slice(0, 1) };
    const { messages } = await loadAnchorWindow(
      turns(1),
      { start: 0, end: 1 },
      agent({ t1: asked }).readTask,
    );
    expect(messages.map((m) => [m.role, m.parts.length])).toEqual([
      ['user', 1],
      ['assistant', 0],
    ]);
    expect(stoppedOf(messages)).toEqual([false, true]);
  });

  it('stopped in this page while the agent still runs it is shown stopped, not followed', async () => {
    const tasks = { t1: task('stopped-here', 'working') };
    rememberStoppedTask('stopped-here');
    const latest = await new ChatHistory(
      [{ taskId: 't1', regeneratedTasksId: [] }],
      agent(tasks).readTask,
    ).loadLatest();
    expect(latest?.resumeA2aTaskId).toBeUndefined();
    expect(stoppedOf(latest?.messages ?? [])).toEqual([false, true]);
  });
});
