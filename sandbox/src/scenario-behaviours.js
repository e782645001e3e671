// The behaviours of the agents that the reply scenarios seed: each plays one case of an agent's
// answer that a client must handle. They publish through the same Run helpers as the demo agents.
import { LONG_REPLY_PIECES, cutIntoPieces, largestBlockOf, longMarkdownAnswer } from './long-reply.js';

/** The pause between two pieces of the long reply. */
const LONG_REPLY_STEP_MS = 2;

const said = (text) => [{ kind: 'text', text, metadata: { adkThought: false } }];

/** A tool approval request in the given spelling of its type. */
function approvalRequest(run, type, workload) {
  const reasoning = `I am about to scale "${workload}" to 3 replicas. Reply "yes" to approve or "no" to cancel.`;
  return [
    { kind: 'text', text: reasoning, metadata: { adkThought: false } },
    {
      kind: 'data',
      data: {
        type,
        id: `approval-${run.taskId}-${type}`,
        toolName: 'scale_workload',
        arguments: { workload, replicas: 3 },
        reasoning,
        options: [
          { id: 'approve', label: 'Approve' },
          { id: 'reject', label: 'Reject' },
        ],
      },
    },
  ];
}

/**
 * Stands in an event for a value nested NESTED_DEPTH objects deep: the library writes events with
 * JSON.stringify, which cannot follow such depth, so agents-host.js puts the nested text in place
 * of this string as the event goes out.
 */
export const NESTED_MARKER = '@@nested-value@@';
export const NESTED_DEPTH = 100_000;

/** `{"level":{"level":…{"level":0}}}` nested `depth` objects deep, as JSON text. */
export function nestedJsonText(depth = NESTED_DEPTH) {
  return '{"level":'.repeat(depth) + '0' + '}'.repeat(depth);
}

/** A tool step whose `response` is `response`, named by its id. */
const toolStep = (id, response) => ({ kind: 'data', data: { id, name: id, response } });

export const REPLY_BEHAVIOURS = {
  async 'reply-rejected'(run) {
    run.start();
    await run.think('This asks for something I may not do.', { mode: 'cumulative', stepMs: 40 });
    run.status('rejected', said('I cannot help with this request: it is outside what this agent may do.'), true);
  },

  async 'reply-auth-required'(run) {
    run.start();
    await run.think('The CRM needs the user to sign in first.', { mode: 'cumulative', stepMs: 40 });
    run.status('auth-required', said('Sign in to the CRM first, then ask again.'), true);
  },

  /** Without streaming: the blocking send returns a failed task with a status text. */
  async 'reply-blocking-fails'(run) {
    run.start();
    run.status('working');
    await run.pause(100);
    run.fail('The report service is unavailable.');
  },

  /** Without streaming: the task completes with no status message and no artifact. */
  async 'reply-blocking-silent'(run) {
    run.start();
    run.status('working');
    await run.pause(100);
    run.status('completed', [], true);
  },

  /** The answer is a message event of the context; there is no task. */
  async 'reply-message'(run) {
    await run.pause(50);
    const text = `A reply as a message, without a task. You wrote: ${run.userText || '(no text)'}`;
    run.publish({ kind: 'message', role: 'agent', messageId: `message-${run.taskId}`, parts: [{ kind: 'text', text }], contextId: run.contextId });
  },

  /** A short answer whose final status holds a thought; agents-host.js cuts the line breaks after its stream's last event. */
  async 'reply-unterminated'(run) {
    run.start();
    await run.think('A short answer will do.', { mode: 'cumulative', stepMs: 40 });
    run.artifact(`answer-${run.taskId}`, 'The last event of this stream has no line break after it.', { lastChunk: true });
    await run.pause(40);
    // The last event carries something a client shows, so losing it is visible.
    run.status('completed', [{ kind: 'text', text: 'Answer checked.', metadata: { adkThought: true } }], true);
  },

  /** Thinking text without any metadata, growing, then a second thought that does not continue it. */
  async 'reply-unmarked-thinking'(run) {
    run.start();
    const first = 'Reading the question carefully before answering it';
    for (let i = 2; i <= first.split(' ').length; i += 2) {
      run.status('working', [{ kind: 'text', text: first.split(' ').slice(0, i).join(' ') }]);
      await run.pause(40);
    }
    run.status('working', [{ kind: 'text', text: 'Second thought: the answer needs a short list rather than a paragraph of prose.' }]);
    await run.pause(40);
    const answer = 'Here is the answer:\n\n- one\n- two';
    run.artifact(`answer-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** A first artifact, one that replaces its text instead of continuing it, and a second artifact. */
  async 'reply-two-artifacts'(run) {
    run.start();
    run.artifact(`answer-${run.taskId}`, 'Draft: the numbers look');
    await run.pause(40);
    run.artifact(`answer-${run.taskId}`, 'Final answer: revenue grew by 17 %.', { lastChunk: true });
    await run.pause(40);
    run.publish({
      kind: 'artifact-update',
      taskId: run.taskId,
      contextId: run.contextId,
      artifact: { artifactId: `sources-${run.taskId}`, name: 'sources', parts: [{ kind: 'text', text: 'Sources: quarterly report Q2.' }] },
      lastChunk: true,
    });
    run.complete('Final answer: revenue grew by 17 %.');
  },

  /** Asks a question (input-required) without a tool approval; a continuation of the task answers. */
  async 'reply-input-required'(run) {
    run.start();
    if (!run.continuing) {
      run.status('input-required', said('Which environment do you mean: staging or prod?'), true);
      return;
    }
    const answer = `Understood: ${run.userText || '(no text)'}.`;
    run.artifact(`answer-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** Asks for approval typed "ToolApproval", then again typed "toolApproval", then finishes. */
  async 'reply-approval-spellings'(run) {
    run.start();
    const asked = (run.ctx.task?.history ?? []).filter((m) => m.role === 'user').length;
    if (asked <= 1) {
      run.status('input-required', approvalRequest(run, 'ToolApproval', 'billing-api'), true);
      return;
    }
    if (asked === 2) {
      run.status('input-required', approvalRequest(run, 'toolApproval', 'billing-worker'), true);
      return;
    }
    const answer = 'Both workloads were scaled to 3 replicas.';
    run.artifact(`answer-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** A short answer; the agent keeps its tasks without history (see the task store). */
  async 'reply-empty-history'(run) {
    run.start();
    const answer = 'An answer whose task keeps no history.';
    run.artifact(`answer-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** Its model loads on the first run after the agent starts: that run fails, later ones answer. */
  async 'reply-cold-start'(run) {
    run.start();
    if (run.ordinal === 1) {
      await run.think('Loading the model for the first request.', { mode: 'cumulative', stepMs: 40 });
      run.fail('The model is still loading. Try again in a moment.');
      return;
    }
    await run.think('The model is loaded; answering.', { mode: 'cumulative', stepMs: 40 });
    const answer = `Ready now. You wrote: ${run.userText || '(no text)'}`;
    await run.answer(answer, { mode: 'cumulative', stepMs: 40 });
    run.complete(answer);
  },

  /**
   * A long Markdown answer (about 100 KB with code blocks and tables) streamed as 3,000 artifact
   * updates that each continue the text, a couple of milliseconds apart; the final status repeats
   * the whole answer, so the chat's history reads back the same text. Asked for "the largest
   * block", it answers only the answer's longest block, in one update.
   */
  async 'reply-long-markdown'(run) {
    run.start();
    run.status('working');
    if (/largest block/i.test(run.userText ?? '')) {
      const block = largestBlockOf(longMarkdownAnswer());
      run.artifact(`answer-${run.taskId}`, block, { lastChunk: true });
      run.complete(block);
      return;
    }
    const answer = longMarkdownAnswer();
    const pieces = cutIntoPieces(answer, LONG_REPLY_PIECES);
    const artifactId = `answer-${run.taskId}`;
    for (let i = 0; i < pieces.length; i++) {
      const last = i === pieces.length - 1;
      run.artifact(artifactId, pieces[i], { append: i > 0, lastChunk: last });
      if (!last) await run.pause(LONG_REPLY_STEP_MS);
    }
    run.complete(answer);
  },

  /**
   * Tool steps mid-stream whose responses break a client that trusts their shape: failures whose
   * `content` is a string, holds null or is one object, a response nested 100,000 deep, and one
   * well-formed failure; then an answer in Markdown with a picture from another host.
   */
  async 'reply-malformed-tool'(run) {
    run.start();
    await run.think('Calling the tools.', { mode: 'cumulative', stepMs: 40 });
    run.status('working', [
      toolStep('content-string', { isError: true, content: 'boom' }),
      toolStep('content-null', { isError: true, content: [null] }),
      toolStep('content-object', { isError: true, content: { type: 'text', text: 'boom' } }),
      toolStep('deeply-nested', NESTED_MARKER),
      toolStep('well-formed', { isError: true, content: [{ type: 'text', text: 'Permission denied' }] }),
    ]);
    await run.pause(40);
    const answer = `The tools answered oddly. You wrote: ${run.userText || '(no text)'}\n\n![pixel](https://tracker.example/p.png?u=sandbox)`;
    run.artifact(`answer-${run.taskId}`, answer, { lastChunk: true });
    run.complete(answer);
  },

  /** Starts working, then its run is cancelled on the agent's side. */
  async 'reply-canceled'(run) {
    run.start();
    await run.think('Starting on it.', { mode: 'cumulative', stepMs: 40 });
    run.status('canceled', said('The run was cancelled by the operator.'), true);
  },
};

/** Behaviours whose agents answer only message/send (their card says no streaming). */
export const BLOCKING_ONLY = new Set(['no-streaming', 'reply-blocking-fails', 'reply-blocking-silent']);
