// What the sandbox's agents do. Each launched agent runs the behaviour of the catalogue entry it
// came from; every run speaks A2A 0.3 events through the library's event bus.
import { randomUUID } from 'node:crypto';
import { REPLY_BEHAVIOURS } from './scenario-behaviours.js';

class Cancelled extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** One execution of a task: the helpers a behaviour uses to publish its events. */
class Run {
  constructor(ctx, bus, flags, sendMetadata, ordinal) {
    this.ctx = ctx;
    this.bus = bus;
    this.flags = flags;
    this.sendMetadata = sendMetadata;
    /** 1 for the agent's first run since the sandbox started, 2 for the next, … */
    this.ordinal = ordinal;
    this.taskId = ctx.taskId;
    this.contextId = ctx.contextId;
  }

  get continuing() {
    return Boolean(this.ctx.task);
  }

  get userText() {
    return (this.ctx.userMessage.parts ?? [])
      .filter((p) => p.kind === 'text' && typeof p.text === 'string')
      .map((p) => p.text)
      .join('')
      .replace(/\u200b/g, '')
      .trim();
  }

  get files() {
    return (this.ctx.userMessage.parts ?? []).filter((p) => p.kind === 'file' && p.file);
  }

  /** The chat history travels in the send parameters' metadata, never in the message's own. */
  get earlierMessages() {
    const meta = this.sendMetadata;
    if (Array.isArray(meta?.messageHistory)) return meta.messageHistory.length;
    return Number.isInteger(meta?.historyCount) ? meta.historyCount : 0;
  }

  publish(event) {
    if (this.flags.cancelled) throw new Cancelled();
    this.bus.publish(event);
  }

  async pause(ms) {
    await sleep(ms);
    if (this.flags.cancelled) throw new Cancelled();
  }

  message(parts) {
    return { kind: 'message', role: 'agent', messageId: randomUUID(), parts, taskId: this.taskId, contextId: this.contextId };
  }

  start() {
    if (this.continuing) {
      this.status('working');
      return;
    }
    this.publish({
      kind: 'task',
      id: this.taskId,
      contextId: this.contextId,
      status: { state: 'submitted', timestamp: new Date().toISOString() },
      history: [this.ctx.userMessage],
      artifacts: [],
    });
  }

  status(state, parts = [], final = false) {
    this.publish({
      kind: 'status-update',
      taskId: this.taskId,
      contextId: this.contextId,
      status: { state, ...(parts.length ? { message: this.message(parts) } : {}), timestamp: new Date().toISOString() },
      final,
    });
  }

  thought(text) {
    this.status('working', [{ kind: 'text', text, metadata: { adkThought: true } }]);
  }

  tool(data) {
    this.status('working', [{ kind: 'data', data }]);
  }

  artifact(artifactId, text, { append = false, lastChunk = false } = {}) {
    this.publish({
      kind: 'artifact-update',
      taskId: this.taskId,
      contextId: this.contextId,
      artifact: { artifactId, name: 'answer', parts: [{ kind: 'text', text }] },
      append,
      lastChunk,
    });
  }

  /** Ends the task; the final message carries the answer as reply text, for readers of the history. */
  complete(answer) {
    this.status('completed', [{ kind: 'text', text: answer, metadata: { adkThought: false } }], true);
  }

  fail(text) {
    this.status('failed', [{ kind: 'text', text, metadata: { adkThought: false } }], true);
  }

  /** Thinking text, either as the growing whole ("cumulative") or as short pieces that continue it. */
  async think(text, { mode, stepMs, prefix = '' }) {
    // Long words are shortened so that every streamed piece stays a short continuation.
    const words = text.split(/\s+/).filter(Boolean).map((w) => (w.length > 40 ? `${w.slice(0, 39)}…` : w));
    if (mode === 'cumulative') {
      let shown = prefix;
      for (let i = 0; i < words.length; i += 3) {
        shown = `${prefix}${prefix ? ' ' : ''}${words.slice(0, i + 3).join(' ')}`;
        this.thought(shown);
        await this.pause(stepMs);
      }
      return shown;
    }
    for (let i = 0; i < words.length; i += 3) {
      const piece = words.slice(i, i + 3).join(' ');
      this.thought(i === 0 && !prefix ? piece : ` ${piece}`);
      await this.pause(stepMs);
    }
    return `${prefix}${prefix ? ' ' : ''}${words.join(' ')}`;
  }

  /** The answer as artifact updates: whole text so far, or only the new piece (append). */
  async answer(text, { mode, stepMs, artifactId = `answer-${this.taskId}` }) {
    const pieces = splitForStreaming(text);
    let sent = '';
    for (let i = 0; i < pieces.length; i++) {
      sent += pieces[i];
      const last = i === pieces.length - 1;
      if (mode === 'cumulative') this.artifact(artifactId, sent, { lastChunk: last });
      else this.artifact(artifactId, pieces[i], { append: i > 0, lastChunk: last });
      if (!last) await this.pause(stepMs);
    }
  }
}

/** Cuts text into pieces of roughly 40 to 80 characters at spaces or line ends, keeping every character. */
function splitForStreaming(text) {
  const pieces = [];
  let rest = text;
  while (rest.length > 80) {
    let cut = rest.lastIndexOf('\n', 80);
    if (cut < 40) cut = rest.lastIndexOf(' ', 80);
    if (cut < 40) cut = 80;
    pieces.push(rest.slice(0, cut + 1));
    rest = rest.slice(cut + 1);
  }
  if (rest) pieces.push(rest);
  return pieces;
}

const cell = (s) => String(s).replace(/\|/g, '\\|').replace(/\s+/g, ' ').trim();
const quote = (s) => s.split('\n').map((line) => `> ${line}`).join('\n');
const short = (s, n) => (s.length > n ? `${s.slice(0, n - 1)}…` : s);

function attachmentRows(files) {
  return files.map(({ file }) => {
    let size = 'unknown (sent by reference)';
    if (typeof file.bytes === 'string') size = `${Buffer.from(file.bytes, 'base64').length} bytes`;
    return `| ${cell(file.name ?? '(unnamed)')} | ${cell(file.mimeType ?? 'application/octet-stream')} | ${size} |`;
  });
}

function assistantAnswer(run, agentName, toolName) {
  const text = run.userText;
  const lines = [`## ${agentName} answers`, ''];
  lines.push(text ? `You wrote:\n\n${quote(text)}` : 'Your message had no text.', '');
  const earlier = run.earlierMessages;
  lines.push(earlier ? `This chat had ${earlier} earlier message${earlier === 1 ? '' : 's'} before this one.` : 'This is the first message of the chat.', '');
  lines.push('Here is a small example in Python:', '', '```python', 'def greet(name: str) -> str:', '    """Return a friendly greeting."""', '    return f"Hello, {name}!"', '', 'print(greet("Orlune"))', '```', '');
  lines.push('| Step | What happened | Result |', '|---|---|---|');
  lines.push(`| 1 | Read your message | ${cell(short(text || '(no text)', 40))} |`);
  lines.push(`| 2 | Called \`${toolName}\` | 3 matches |`);
  lines.push('| 3 | Wrote this answer | done |', '');
  const rows = attachmentRows(run.files);
  if (rows.length) {
    lines.push(`### Attachments received (${rows.length})`, '', '| Name | Type | Size |', '|---|---|---|', ...rows, '');
  }
  lines.push('_This answer comes from the Orlune sandbox._');
  return lines.join('\n');
}

const BEHAVIOURS = {
  /** Thinking, a tool call with its result, then a Markdown answer streamed as artifact updates. */
  async assistant(run, { agentName, artifactMode }) {
    run.start();
    await run.pause(150);
    const mode = artifactMode === 'incremental' ? 'pieces' : 'cumulative';
    const text = run.userText;
    const first = text
      ? `The user asks: "${short(text, 80)}". Let me look this up before I answer.`
      : 'The message has no text, only attachments. Let me look at what was sent.';
    const thought = await run.think(first, { mode, stepMs: 90 });
    const callId = `call_${randomUUID().slice(0, 8)}`;
    const toolName = 'search_knowledge_base';
    run.tool({ id: callId, type: 'tool-call', name: toolName, arguments: { query: short(text || 'attachments', 60) }, status: 'running' });
    await run.pause(400);
    run.tool({ id: callId, type: 'tool-result', name: toolName, status: 'completed', result: { matches: 3, top: 'Sandbox handbook, section 2' } });
    await run.pause(150);
    await run.think('Three notes match. I will answer with a code example and a summary table.', { mode, stepMs: 90, prefix: thought });
    const answer = assistantAnswer(run, agentName, toolName);
    await run.answer(answer, { mode: artifactMode, stepMs: 70 });
    run.complete(answer);
  },

  /** One blocking answer: no thinking, a single artifact. */
  async 'no-streaming'(run, { agentName }) {
    run.start();
    run.status('working');
    await run.pause(300);
    const text = run.userText;
    const answer = [
      `## Report by ${agentName}`,
      '',
      text ? `Topic: **${cell(short(text, 120))}**` : 'Topic: (none given)',
      '',
      '| Quarter | Revenue | Change |',
      '|---|---|---|',
      '| Q1 | 1.2 M | +4 % |',
      '| Q2 | 1.4 M | +17 % |',
      '',
      '```text',
      'summary: revenue grows; costs flat',
      '```',
      ...(run.files.length ? ['', '| Name | Type | Size |', '|---|---|---|', ...attachmentRows(run.files)] : []),
    ].join('\n');
    run.artifact(`report-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** Starts, tries its upstream, and ends "failed" with a status text. */
  async failing(run) {
    run.start();
    await run.pause(150);
    await run.think('Connecting to the CRM to fetch the records you asked for.', { mode: 'cumulative', stepMs: 80 });
    const callId = `call_${randomUUID().slice(0, 8)}`;
    run.tool({ id: callId, type: 'tool-call', name: 'crm_fetch_records', arguments: { limit: 50 }, status: 'running' });
    await run.pause(300);
    run.tool({ id: callId, type: 'tool-result', name: 'crm_fetch_records', status: 'failed', error: 'ECONNREFUSED crm.example.com:443' });
    run.fail('Could not reach the CRM at crm.example.com: connection refused.');
  },

  /** Asks for approval of a tool call (input-required), then continues the task on the next message. */
  async approval(run) {
    const workload = 'billing-api';
    const namespace = 'prod';
    if (!run.continuing) {
      run.start();
      await run.pause(150);
      await run.think(`To do this I have to restart the workload ${workload} in ${namespace}. That changes a live service, so I must ask first.`, {
        mode: 'cumulative',
        stepMs: 80,
      });
      const reasoning = `I am about to restart the workload "${workload}" in the namespace "${namespace}". Reply "yes" to approve or "no" to cancel.`;
      run.status(
        'input-required',
        [
          { kind: 'text', text: reasoning, metadata: { adkThought: false } },
          {
            kind: 'data',
            data: {
              type: 'tool-approval',
              id: `approval-${run.taskId}`,
              toolName: 'restart_workload',
              arguments: { namespace, workload },
              reasoning,
              options: [
                { id: 'approve', label: 'Approve' },
                { id: 'reject', label: 'Reject' },
              ],
            },
          },
        ],
        true,
      );
      return;
    }
    run.start();
    await run.pause(150);
    if (/^\s*(no|nope|reject|deny|cancel|stop|нет|отмен|отклон)/i.test(run.userText)) {
      const answer = `Understood. I did **not** restart \`${workload}\`; nothing was changed.`;
      await run.answer(answer, { mode: 'cumulative', stepMs: 60 });
      run.complete(answer);
      return;
    }
    await run.think('Approved. Restarting the workload now.', { mode: 'cumulative', stepMs: 80 });
    const callId = `call_${randomUUID().slice(0, 8)}`;
    run.tool({ id: callId, type: 'tool-call', name: 'restart_workload', arguments: { namespace, workload }, status: 'running' });
    await run.pause(500);
    run.tool({ id: callId, type: 'tool-result', name: 'restart_workload', status: 'completed', result: { replicas: 3, ready: 3 } });
    const answer = [
      `Restarted \`${workload}\` in \`${namespace}\`.`,
      '',
      '| Replica | State |',
      '|---|---|',
      '| 1 | ready |',
      '| 2 | ready |',
      '| 3 | ready |',
    ].join('\n');
    await run.answer(answer, { mode: 'cumulative', stepMs: 60 });
    run.complete(answer);
  },

  /** Long thinking and a long answer spread over about `slowMs`, so a client can leave and resume. */
  async slow(run, { slowMs }) {
    run.start();
    const thinkingSteps = 30;
    const answerSteps = 30;
    const stepMs = Math.max(10, Math.round(slowMs / (thinkingSteps + answerSteps)));
    const topic = short(run.userText || 'the question', 60);
    const notes = [];
    for (let i = 1; i <= thinkingSteps; i++) {
      notes.push(i === 1 ? `Researching ${topic}.` : `Step ${i}: checked source ${i} of ${thinkingSteps}.`);
      run.thought(notes.join(' '));
      await run.pause(stepMs);
    }
    const sections = [];
    for (let i = 1; i <= answerSteps; i++) {
      sections.push(i === 1 ? `## Research notes on ${topic}\n` : `${i - 1}. Finding number ${i - 1}: the sandbox found nothing surprising here.\n`);
      run.artifact(`research-${run.taskId}`, sections.join('\n'), { lastChunk: i === answerSteps });
      if (i < answerSteps) await run.pause(stepMs);
    }
    run.complete(sections.join('\n'));
  },
};

Object.assign(BEHAVIOURS, REPLY_BEHAVIOURS);

export const BEHAVIOUR_NAMES = Object.keys(BEHAVIOURS);

/** The library's AgentExecutor for one agent. */
export class SandboxExecutor {
  constructor(options) {
    this.options = options;
    this.running = new Map();
    this.runsStarted = 0;
    /** Send parameters' metadata by message id, filled by the request handler. */
    this.sendMetadata = new Map();
  }

  async execute(ctx, bus) {
    const flags = { cancelled: false, contextId: ctx.contextId };
    this.running.set(ctx.taskId, flags);
    this.runsStarted += 1;
    const run = new Run(ctx, bus, flags, this.sendMetadata.get(ctx.userMessage.messageId), this.runsStarted);
    try {
      await BEHAVIOURS[this.options.behaviour](run, this.options);
    } catch (err) {
      if (!(err instanceof Cancelled)) {
        console.error(`[sandbox] agent run failed: ${err.message}`);
        try {
          run.fail('The agent stopped because of an internal error.');
        } catch {
          // cancelled meanwhile: nothing more to publish
        }
      }
    } finally {
      this.running.delete(ctx.taskId);
      bus.finished();
    }
  }

  async cancelTask(taskId, bus) {
    const flags = this.running.get(taskId);
    if (flags) flags.cancelled = true;
    bus.publish({
      kind: 'status-update',
      taskId,
      contextId: flags?.contextId,
      status: { state: 'canceled', timestamp: new Date().toISOString() },
      final: true,
    });
  }

  /** Stops every run (the agent was deleted). */
  stopAll() {
    for (const flags of this.running.values()) flags.cancelled = true;
  }
}
