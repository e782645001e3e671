// The question asked before a chat is deleted for good.
import { useTranslation } from 'react-i18next';
import { AlertDialog } from '@/components/ui';

export interface DeleteChatDialogProps {
  open: boolean;
  /** Deletes the chat; the dialog stays open (busy) until it has finished. */
  onConfirm: () => Promise<void>;
  onDismiss: () => void;
}

export function DeleteChatDialog({ open, onConfirm, onDismiss }: DeleteChatDialogProps) {
  const { t } = useTranslation();
  return (
    <AlertDialog
      open={open}
      title={t('modals.deleteChat.title')}
      message={t('modals.deleteChat.description')}
      onDismiss={onDismiss}
      actions={[
        { id: 'cancel', label: t('modals.deleteChat.cancel'), role: 'cancel' },
        {
          id: 'delete',
          label: t('modals.deleteChat.delete'),
          role: 'destructive',
          onPress: onConfirm,
        },
      ]}
    />
  );
}
