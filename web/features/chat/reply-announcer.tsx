import type { ChatStatus, UIMessage } from 'ai';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ReplyAnnouncer as Announcer } from './reply-announcements';

export interface ReplyAnnouncerProps {
  status: ChatStatus;
  messages: readonly UIMessage[];
  error: Error | undefined;
}

/** A polite live region, not drawn, that tells a screen reader how the reply goes. */
export function ReplyAnnouncer({ status, messages, error }: ReplyAnnouncerProps) {
  const { t } = useTranslation();
  const announcer = useRef<Announcer>(null);
  // Each announcement is a new node, so the same words said twice are read twice.
  const [said, setSaid] = useState({ count: 0, text: '' });
  const [tick, setTick] = useState(0);

  useEffect(() => {
    announcer.current ??= new Announcer();
    const { say, againInMs } = announcer.current.update(
      { status, messages, error },
      {
        started: t('chat.announce.started'),
        finished: t('chat.announce.finished'),
        failed: (message) => t('chat.announce.failed', { message }),
      },
      performance.now(),
    );
    if (say !== null) setSaid((last) => ({ count: last.count + 1, text: say }));
    if (againInMs === undefined) return undefined;
    const timer = setTimeout(() => setTick((value) => value + 1), againInMs);
    return () => clearTimeout(timer);
  }, [status, messages, error, tick, t]);

  return (
    <div
      role="status"
      aria-live="polite"
      className="orlune-visually-hidden"
      data-reply-announcer=""
    >
      <span key={said.count}>{said.text}</span>
    </div>
  );
}
