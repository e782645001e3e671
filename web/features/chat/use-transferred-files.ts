// Files dropped on the chat input or pasted into it become its attachments; what is refused is
// named in a line above the text until the next drop, paste or send.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FileTransferKind } from '@/components/ui';
import { releasePreview, type InputAttachment } from './input-attachments';
import { attachTransferred, transferredFiles, type TransferRefusal } from './transferred-files';

function isRefusal(result: InputAttachment | TransferRefusal): result is TransferRefusal {
  return 'reason' in result;
}

function isAttachment(result: InputAttachment | TransferRefusal): result is InputAttachment {
  return !isRefusal(result);
}

export function useTransferredFiles(add: (attachments: readonly InputAttachment[]) => void) {
  const { t } = useTranslation();
  const [refusals, setRefusals] = useState<TransferRefusal[]>([]);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const take = useCallback(
    (data: DataTransfer, how: FileTransferKind) => {
      setRefusals([]);
      const { files, folders } = transferredFiles(data, how, t('chat.input.pastedPicture'));
      void Promise.all(files.map(attachTransferred)).then((results) => {
        const attachments = results.filter(isAttachment);
        // Work that ends after the input has gone changes nothing.
        if (!mounted.current) {
          attachments.forEach(releasePreview);
          return;
        }
        add(attachments);
        setRefusals([
          ...folders.map((name): TransferRefusal => ({ reason: 'folder', name })),
          ...results.filter(isRefusal),
        ]);
      });
    },
    [add, t],
  );

  const messages = refusals.map((refusal) =>
    refusal.reason === 'failed'
      ? t('chat.input.refused.failed', { name: refusal.name, message: refusal.message })
      : t(`chat.input.refused.${refusal.reason}`, { name: refusal.name }),
  );
  const clear = useCallback(() => setRefusals([]), []);
  return { take, messages, clear };
}
