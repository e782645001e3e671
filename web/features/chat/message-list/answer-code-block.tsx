import type { ExtraProps } from 'react-markdown';
import { useTranslation } from 'react-i18next';
import { IconButton, Text } from '@/components/ui';
import { CodeBlock } from '@/components/ui/code-block';
import { codeOfPre } from '@/components/ui/markdown-code';
import { useTheme } from '@/lib/theme';
import { useCopiedNote } from './use-copied-note';

/** Copies one code block's text; a note says so, announced politely. */
function CopyCodeButton({ code }: { code: string }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const [copied, showCopied] = useCopiedNote();
  return (
    <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
      <span role="status" aria-live="polite" data-code-copied={copied ? '' : undefined}>
        {copied ? (
          <Text variant="caption1" role="secondary">
            {t('chat.copied')}
          </Text>
        ) : null}
      </span>
      <IconButton
        label={t('chat.codeBlock.copy')}
        title={t('chat.codeBlock.copy')}
        icon="Copy"
        iconSize={14}
        iconColor={tokens.labels.secondary}
        onClick={() => {
          showCopied();
          navigator.clipboard?.writeText(code).catch(() => {});
        }}
      />
    </span>
  );
}

/** A code block of an answer: its language above it, and a button that copies it. */
export function AnswerCodeBlock({ node }: ExtraProps) {
  const { code, language } = codeOfPre(node);
  return (
    <div style={{ margin: '8px 0' }}>
      <CodeBlock
        code={code}
        language={language}
        title={<span data-code-language="">{language}</span>}
        actions={<CopyCodeButton code={code} />}
      />
    </div>
  );
}
