import { Text } from '@/components/ui';
import { useTheme } from '@/lib/theme';

/** The files of the last drop or paste that did not become attachments, each with why. */
export function TransferRefusals({ messages }: { messages: readonly string[] }) {
  const { tokens } = useTheme();
  if (messages.length === 0) return null;
  return (
    <div role="alert" data-attachment-refusals="">
      {messages.map((message, index) => (
        <Text key={index} variant="footnote" as="div" color={tokens.accents.red}>
          {message}
        </Text>
      ))}
    </div>
  );
}
