import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';
import { defaultUrlTransform, type Components, type UrlTransform } from 'react-markdown';
import { useTranslation } from 'react-i18next';
import { Button, Icon, Text } from '@/components/ui';
import { MarkdownPicture } from '@/components/ui/markdown-components';
import { useTheme } from '@/lib/theme';
import { AnswerCodeBlock } from './answer-code-block';
import { imageSourceOf, imageTrustFor, isInlinePicture, type ImageTrust } from './image-source';

const ImageTrustContext = createContext<ImageTrust>(imageTrustFor(undefined));

/** Tells the answers inside which agent's pictures load by themselves. */
export function AgentImagesProvider({
  agentUrl,
  children,
}: {
  agentUrl: string | undefined;
  children: ReactNode;
}) {
  const trust = useMemo(() => imageTrustFor(agentUrl), [agentUrl]);
  return <ImageTrustContext.Provider value={trust}>{children}</ImageTrustContext.Provider>;
}

function PicturePlaceholder({ text, action }: { text: string; action?: ReactNode }) {
  const { tokens } = useTheme();
  return (
    <span
      data-image-placeholder=""
      style={{
        display: 'inline-flex',
        alignItems: 'center',
        flexWrap: 'wrap',
        gap: 8,
        padding: '6px 10px',
        borderRadius: 12,
        border: `1px dashed ${tokens.fillsVibrant.secondary}`,
        maxWidth: '100%',
      }}
    >
      <Icon name="ImageOff" size={16} color={tokens.labels.secondary} />
      <Text variant="footnote" role="secondary" style={{ overflowWrap: 'anywhere' }}>
        {text}
      </Text>
      {action}
    </span>
  );
}

/** A picture of an agent's answer: at once when its host is trusted, else when the user asks. */
function AgentImage({ src, alt }: { src: string | undefined; alt: string }) {
  const { t } = useTranslation();
  const source = imageSourceOf(src, useContext(ImageTrustContext));
  const [askedFor, setAskedFor] = useState<string | undefined>(undefined);
  if (source.kind === 'blocked') {
    return <PicturePlaceholder text={t('chat.image.blocked')} />;
  }
  if (source.kind === 'load' || askedFor === source.url) {
    return <MarkdownPicture src={source.url} alt={alt} referrerPolicy="no-referrer" />;
  }
  return (
    <PicturePlaceholder
      text={t('chat.image.fromHost', { host: source.host })}
      action={
        <Button
          size="s"
          title={t('chat.image.show')}
          aria-label={t('chat.image.load', { host: source.host })}
          onPress={() => setAskedFor(source.url)}
        />
      }
    />
  );
}

/**
 * The Markdown rules of an answer: its pictures go through the trust above, its code blocks say
 * their language and can be copied.
 */
export const ANSWER_MARKDOWN_COMPONENTS: Components = {
  pre: AnswerCodeBlock,
  img: ({ src, alt }) => (
    <AgentImage src={typeof src === 'string' ? src : undefined} alt={alt ?? ''} />
  ),
};

/** Safe addresses as usual, and raster pictures inline in the answer kept as pictures. */
export const answerUrlTransform: UrlTransform = (url, key, node) =>
  key === 'src' && node.tagName === 'img' && isInlinePicture(url) ? url : defaultUrlTransform(url);
