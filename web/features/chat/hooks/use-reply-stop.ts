// Stopping a reply: the chat controller's own stop cuts the stream (the transport then cancels the
// task at the agent), the answer is marked stopped when the request has ended, and a cancel that
// the agent did not confirm is noted on that answer, which keeps what had arrived.
import type { UIMessage } from 'ai';
import { useCallback, useRef } from 'react';
import type { TaskCancelOutcome } from '@/lib/a2a';
import { rememberStoppedTask, withStopNotConfirmed, withStoppedAnswer } from '@/lib/sessions';

export interface ReplyStopOptions {
  /** The chat controller's stop; it resolves when the request has finished. */
  stop: () => Promise<void>;
  isBusy: () => boolean;
  /** Whether the chat's screen is still there. */
  isLive: () => boolean;
  /** Changes the chat's messages, and keeps the change where the chat is kept. */
  changeMessages: (change: (messages: UIMessage[]) => UIMessage[]) => void;
}

export function useReplyStop({ stop, isBusy, isLive, changeMessages }: ReplyStopOptions) {
  const requested = useRef(false);
  const stoppedAnswer = useRef<string | undefined>(undefined);
  // A refusal that came before the request's finish marked the answer.
  const earlyRefusal = useRef<string | undefined>(undefined);

  const requestStop = useCallback(() => {
    if (!isBusy() || requested.current) return;
    requested.current = true;
    stoppedAnswer.current = undefined;
    earlyRefusal.current = undefined;
    void stop().finally(() => {
      requested.current = false;
    });
  }, [stop, isBusy]);

  /** For the chat's finish: an aborted request that the user stopped gets its answer marked. */
  const markFinished = useCallback((messages: UIMessage[], isAbort: boolean): UIMessage[] => {
    if (!requested.current || !isAbort) return messages;
    requested.current = false;
    let marked = withStoppedAnswer(messages);
    const id = marked.at(-1)?.id;
    stoppedAnswer.current = id;
    if (id !== undefined && earlyRefusal.current !== undefined) {
      marked = withStopNotConfirmed(marked, id, earlyRefusal.current);
    }
    earlyRefusal.current = undefined;
    return marked;
  }, []);

  /** For the transport: how the cancel of the stopped reply's task ended. */
  const onCancelOutcome = useCallback(
    ({ taskId, error }: TaskCancelOutcome) => {
      rememberStoppedTask(taskId);
      if (error === undefined || !isLive()) return;
      const id = stoppedAnswer.current;
      if (id === undefined) {
        earlyRefusal.current = error;
        return;
      }
      changeMessages((messages) => withStopNotConfirmed(messages, id, error));
    },
    [isLive, changeMessages],
  );

  return { requestStop, markFinished, onCancelOutcome };
}
