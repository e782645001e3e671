import { useState } from 'react';
import { CodeBlock } from '../code-block';
import type { MessageAttachment } from '../attachment-tile';
import { Button } from '../button';
import { MarkdownView } from '../markdown-view';
import { MessageBubble } from '../message-bubble';
import { MessageInput } from '../message-input';
import { Tool } from '../tool';
import { GallerySection, samplePicture } from './gallery-section';

const MARKDOWN = `## Heading two
Body text with **strong**, *emphasis*, ~~strike-through~~, \`inline code\` and a [link](https://example.org).

> A block quote.

- one
- two

\`\`\`ts
const answer: number = 42;
\`\`\`

| Name | Value |
|---|---|
| alpha | 1 |
| beta | 2 |

---
###### Heading six`;

export function GalleryChat() {
  const [sent, setSent] = useState<string[]>([]);
  const [attachments, setAttachments] = useState<MessageAttachment[]>([
    { id: '1', kind: 'image', name: 'picture.png', previewUrl: samplePicture(10) },
    { id: '2', kind: 'file', name: 'quarterly-report-final.pdf' },
  ]);

  return (
    <>
      <GallerySection title="Message bubble and Markdown">
        <MessageBubble
          role="user"
          thumbnails={[{ id: 't', src: samplePicture(90), onRemove: () => {} }]}
          removeLabel="Remove"
        >
          {sent.at(-1) ?? 'A message from the user.'}
        </MessageBubble>
        <MessageBubble
          role="assistant"
          header="Assistant"
          links={[{ id: 'l', label: 'Open the source', icon: 'Info' }]}
        >
          <MarkdownView>{MARKDOWN}</MarkdownView>
        </MessageBubble>
      </GallerySection>
      <GallerySection title="Code block and tool">
        <CodeBlock
          title="response.json"
          actions={<Button icon="Copy" variant="ghost-neutral" aria-label="Copy" />}
          code={'{\n  "ok": true,\n  "items": [1, 2, 3]\n}'}
        />
        <Tool
          id="t2"
          name="fetch_page"
          content={{
            url: 'https://example.org',
            response: { content: [{ type: 'text', text: 'done' }] },
          }}
        />
        <Tool
          id="t3"
          name="write_file"
          updated
          content={{
            response: { isError: true, content: [{ type: 'text', text: 'Permission denied' }] },
          }}
        />
      </GallerySection>
      <GallerySection title="Message input">
        <MessageInput
          placeholder="Message"
          attachments={attachments}
          onAddAttachment={() =>
            setAttachments((list) => [
              ...list,
              { id: String(list.length + 1), kind: 'file', name: `file-${list.length + 1}.txt` },
            ])
          }
          onRemoveAttachment={(id) =>
            setAttachments((list) => list.filter((item) => item.id !== id))
          }
          onSend={(text) => setSent((list) => [...list, text])}
          sendLabel="Send"
          attachLabel="Attach"
        />
        <MessageInput placeholder="Disabled" disabled onSend={() => {}} liquid />
      </GallerySection>
    </>
  );
}
