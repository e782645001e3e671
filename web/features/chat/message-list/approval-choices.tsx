import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui';

/** The choices of a tool approval request as buttons; each sends its label as the answer. */
export function ApprovalChoices({
  choices,
  onChoose,
}: {
  choices: readonly string[];
  onChoose: (choice: string) => void;
}) {
  const { t } = useTranslation();
  return (
    <div
      role="group"
      aria-label={t('chat.approval.choices')}
      data-approval-choices=""
      style={{ display: 'flex', flexWrap: 'wrap', gap: 8 }}
    >
      {choices.map((choice, index) => (
        <Button
          key={choice}
          title={choice}
          variant={index === 0 ? 'primary' : 'neutral'}
          size="m"
          rounded
          onPress={() => onChoose(choice)}
        />
      ))}
    </div>
  );
}
