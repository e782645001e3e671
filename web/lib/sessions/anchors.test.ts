import { describe, expect, it } from 'vitest';
import { anchorTaskCandidates, parseMessageAnchor, sessionMessageAnchors } from './anchors';
import { chatTitleFromMessage, parseSessionRecord, sessionToChatRecord } from './records';

const anchor = (taskId: string, regeneratedTasksId: string[] = []) => ({
  taskId,
  regeneratedTasksId,
});

describe('parseMessageAnchor', () => {
  it.each([
    ['a trimmed string', '  t-1 ', anchor('t-1')],
    ['a number', 42, anchor('42')],
    ['zero', 0, anchor('0')],
    ['a blank string', '   ', undefined],
    ['an infinite number', Number.POSITIVE_INFINITY, undefined],
    ['NaN', Number.NaN, undefined],
    ['null', null, undefined],
    ['a list', ['t-1'], undefined],
    ['taskId', { taskId: ' a ' }, anchor('a')],
    ['task_id', { task_id: 'b' }, anchor('b')],
    ['taskID', { taskID: 'c' }, anchor('c')],
    ['a2aTaskId', { a2aTaskId: 'd' }, anchor('d')],
    ['a2a_task_id', { a2a_task_id: 'e' }, anchor('e')],
    ['messageTaskId', { messageTaskId: 'f' }, anchor('f')],
    ['message_task_id', { message_task_id: 'g' }, anchor('g')],
    ['the first present name wins', { task_id: 'second', taskId: 'first' }, anchor('first')],
    [
      'a blank first name falls to the task object',
      { taskId: ' ', task: { id: 'n' } },
      anchor('n'),
    ],
    ['task.taskId', { task: { taskId: 'n2' } }, anchor('n2')],
    ['task.task_id', { task: { task_id: 'n3' } }, anchor('n3')],
    ['its own id last', { id: 'own', task: { id: 7 } }, anchor('own')],
    ['its own numeric id', { id: 9 }, anchor('9')],
    ['an object without any id', { regeneratedTasksId: ['x'] }, undefined],
    [
      'regeneratedTasksId keeps strings and finite numbers in order',
      { taskId: 't', regeneratedTasksId: ['r1', '', 2, Number.NaN, null, 'r3'] },
      anchor('t', ['r1', '2', 'r3']),
    ],
    ['regenerated_tasks_id', { task_id: 't', regenerated_tasks_id: ['a'] }, anchor('t', ['a'])],
    ['regeneratedTaskIds', { taskId: 't', regeneratedTaskIds: [5] }, anchor('t', ['5'])],
    ['regenerated_task_ids', { taskId: 't', regenerated_task_ids: ['z'] }, anchor('t', ['z'])],
    [
      'a regenerated list that is not a list',
      { taskId: 't', regeneratedTasksId: 'r' },
      anchor('t'),
    ],
  ])('reads %s', (_case, entry, expected) => {
    expect(parseMessageAnchor(entry)).toEqual(expected);
  });
});

describe('sessionMessageAnchors', () => {
  it.each([
    [
      'strings, numbers and objects in order, dropping entries without a task',
      { messageAnchors: ['s', 3, { task_id: 'o' }, {}, ''] },
      [anchor('s'), anchor('3'), anchor('o')],
    ],
    ['message_anchors', { message_anchors: ['x'] }, [anchor('x')]],
    ['lastTaskId alone', { messageAnchors: [], lastTaskId: 'last' }, [anchor('last')]],
    ['last_task_id alone', { last_task_id: ' l2 ' }, [anchor('l2')]],
    ['anchors over lastTaskId', { messageAnchors: ['a'], lastTaskId: 'last' }, [anchor('a')]],
    ['nothing', { messageAnchors: 'a' }, []],
    ['not a session', 'a', []],
  ])('reads %s', (_case, session, expected) => {
    expect(sessionMessageAnchors(session)).toEqual(expected);
  });
});

describe('anchorTaskCandidates', () => {
  it.each([
    ['the first task alone', anchor('t'), ['t']],
    ['newest regenerated first, first task last', anchor('t', ['r1', 'r2']), ['r2', 'r1', 't']],
    ['trimmed, blanks and repeats dropped', anchor(' t ', [' r ', ' ', 't', 'r']), ['r', 't']],
  ])('orders %s', (_case, given, expected) => {
    expect(anchorTaskCandidates(given)).toEqual(expected);
  });
});

describe('session and chat records', () => {
  it('gives nothing for a session without an id', () => {
    expect(parseSessionRecord({ name: 'x' })).toBeUndefined();
    expect(parseSessionRecord({ id: '  ' })).toBeUndefined();
    expect(parseSessionRecord([{ id: 'x' }])).toBeUndefined();
  });

  it('reads a blank name as "Chat" and a missing time as now', () => {
    const session = parseSessionRecord({ id: 's', name: '  ', agentId: 'a', message_anchors: [1] });
    if (!session) throw new Error('the session should read');
    const chat = sessionToChatRecord(session, { now: () => new Date('2026-01-02T03:04:05Z') });
    expect(chat).toEqual({
      id: 's',
      name: 'Chat',
      agentId: 'a',
      publicUrl: '',
      updatedTime: '2026-01-02T03:04:05.000Z',
      messages: [],
      chatSettings: { toolCallingEnabled: true, answerLogicEnabled: true },
      orluneMessageAnchors: [anchor('1')],
    });
  });

  it.each([
    [
      'eight words with blanks around',
      '  one two  three\tfour\nfive six seven eight  ',
      'Agent',
      'one two three four five',
    ],
    ['zero-width spaces removed', '\u200Bhello\u200B world', 'Agent', 'hello world'],
    ['only attachments', '\u200B', 'Report writer', 'Report writer'],
    ['no text and no agent name', '  ', '  ', 'Chat'],
  ])('titles a chat from %s', (_case, message, agentName, title) => {
    expect(chatTitleFromMessage(message, agentName)).toBe(title);
  });
});
