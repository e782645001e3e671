import { useCallback, useEffect, useRef } from 'react';
import { draftStore, type Draft, type DraftAttachment } from './draft-store';

/**
 * The kept draft of one input: handed to `onRestore` once the drafts are read, unless the user
 * has already typed or picked something here; `remember` keeps what the input holds now and
 * `forget` drops it (on send). Without a draft id nothing is kept.
 */
export function useInputDraft(draftId: string | undefined, onRestore: (draft: Draft) => void) {
  const store = draftStore();
  const restoreRef = useRef(onRestore);
  useEffect(() => {
    restoreRef.current = onRestore;
  });
  const settledRef = useRef(false);

  useEffect(() => {
    if (draftId === undefined) return undefined;
    let live = true;
    void store.load().then(() => {
      if (!live || settledRef.current) return;
      settledRef.current = true;
      const draft = store.get(draftId);
      if (draft) restoreRef.current(draft);
    });
    return () => {
      live = false;
    };
  }, [draftId, store]);

  const remember = useCallback(
    (text: string, attachments: readonly DraftAttachment[]) => {
      settledRef.current = true;
      if (draftId !== undefined) store.set(draftId, text, attachments);
    },
    [draftId, store],
  );
  const forget = useCallback(() => {
    settledRef.current = true;
    if (draftId !== undefined) store.clear(draftId);
  }, [draftId, store]);

  return { remember, forget };
}
