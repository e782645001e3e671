// What the chat input holds besides its text field: the attachments, and the draft that keeps
// text and attachments across chat switches and restarts.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useInputDraft } from './drafts/use-input-draft';
import type { Draft } from './drafts/draft-store';
import { inputAttachmentOf, releasePreview, type InputAttachment } from './input-attachments';

export function useInputContents(draftId: string | undefined) {
  const [attachments, setAttachments] = useState<InputAttachment[]>([]);
  // Bumped to build the text field afresh: after a send, and with a restored draft.
  const [generation, setGeneration] = useState(0);
  const [initialText, setInitialText] = useState('');
  const text = useRef('');
  const live = useRef(attachments);
  const changedByUser = useRef(false);

  const restore = useCallback((draft: Draft) => {
    text.current = draft.text;
    setInitialText(draft.text);
    setGeneration((value) => value + 1);
    void Promise.all(draft.attachments.map((kept) => inputAttachmentOf(kept.path, kept.name))).then(
      (restored) => setAttachments((current) => [...restored, ...current]),
    );
  }, []);
  const { remember, forget } = useInputDraft(draftId, restore);

  // Updated before the browser paints, so a send pressed once the tiles show takes them.
  useLayoutEffect(() => {
    live.current = attachments;
  }, [attachments]);
  useEffect(() => {
    if (changedByUser.current) {
      changedByUser.current = false;
      remember(
        text.current,
        attachments.map((attachment) => ({ path: attachment.sourcePath, name: attachment.name })),
      );
    }
  }, [attachments, remember]);
  useEffect(() => () => live.current.forEach(releasePreview), []);

  const add = useCallback((added: readonly InputAttachment[]) => {
    if (added.length === 0) return;
    changedByUser.current = true;
    setAttachments((current) => [...current, ...added]);
  }, []);

  const remove = useCallback((id: string) => {
    changedByUser.current = true;
    setAttachments((current) => {
      current.filter((attachment) => attachment.id === id).forEach(releasePreview);
      return current.filter((attachment) => attachment.id !== id);
    });
  }, []);

  const changeText = useCallback(
    (next: string) => {
      text.current = next;
      remember(
        next,
        live.current.map((attachment) => ({ path: attachment.sourcePath, name: attachment.name })),
      );
    },
    [remember],
  );

  /** Takes everything for a send: the draft is dropped and the input starts empty. */
  const take = useCallback((): InputAttachment[] => {
    const taken = live.current;
    // The previews go with the send; the message keeps only the paths.
    taken.forEach(releasePreview);
    text.current = '';
    setInitialText('');
    setAttachments([]);
    setGeneration((value) => value + 1);
    forget();
    return taken;
  }, [forget]);

  return { attachments, generation, initialText, add, remove, changeText, take };
}
