import { describe, expect, it } from 'vitest';
import { ACTIVE_AGENT_STATUSES, AGENT_STATUSES, agentStatusClass } from './status';

describe('agent status classes', () => {
  it.each([
    ['AGENT_STATUS_RUNNING', 'ready'],
    ['AGENT_STATUS_COOLED', 'ready'],
    [undefined, 'ready'],
    [null, 'ready'],
    ['', 'ready'],
    ['AGENT_STATUS_ON_CREATION', 'launching'],
    ['AGENT_STATUS_ON_LAUNCHING', 'launching'],
    ['AGENT_STATUS_RESOURCE_ALLOCATION', 'launching'],
    ['AGENT_STATUS_PULLING', 'launching'],
    ['AGENT_STATUS_UNKNOWN', 'unavailable'],
    ['AGENT_STATUS_FAILED', 'unavailable'],
    ['AGENT_STATUS_SUSPENDED', 'unavailable'],
    ['AGENT_STATUS_ON_DELETION', 'unavailable'],
    ['AGENT_STATUS_DELETED', 'unavailable'],
    ['AGENT_STATUS_ON_RESUMING', 'unavailable'],
    ['AGENT_STATUS_ON_UPDATING', 'unavailable'],
    ['AGENT_STATUS_LLM_UNAVAILABLE', 'unavailable'],
    ['AGENT_STATUS_REBOOTING', 'unavailable'],
    ['agent_status_running', 'unavailable'],
  ])('%s is %s', (status, expected) => {
    expect(agentStatusClass(status)).toBe(expected);
  });

  it('lists the active statuses in the order they are sent', () => {
    expect(ACTIVE_AGENT_STATUSES).toEqual([
      'AGENT_STATUS_RUNNING',
      'AGENT_STATUS_COOLED',
      'AGENT_STATUS_ON_CREATION',
      'AGENT_STATUS_ON_LAUNCHING',
      'AGENT_STATUS_RESOURCE_ALLOCATION',
      'AGENT_STATUS_PULLING',
    ]);
    const active = AGENT_STATUSES.filter((status) => agentStatusClass(status) !== 'unavailable');
    expect(new Set(active)).toEqual(new Set(ACTIVE_AGENT_STATUSES));
  });
});
