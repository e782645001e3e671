// A long Markdown answer, made the same way every time: sections of prose with inline code, bold
// text and links, lists, fenced code in several languages and a table now and then. The agent of
// the "reply-long-markdown" scenario streams it in many small pieces (the chat screen's benchmark
// uses it). The text is plain ASCII, so cutting it anywhere never splits a character.

export const LONG_REPLY_BYTES = 100 * 1024;
export const LONG_REPLY_PIECES = 3000;

const TOPICS = [
  'reading the event stream',
  'keeping the reply in order',
  'drawing the message list',
  'saving the chat session',
  'paging back through history',
  'retrying a failed answer',
  'switching between versions',
  'showing the thinking block',
];

const WORDS = [
  'agent',
  'stream',
  'reply',
  'message',
  'anchor',
  'window',
  'chunk',
  'render',
  'session',
  'history',
  'status',
  'frame',
];

const CODE = [
  (n) => [
    '```typescript',
    `export function step${n}(events: readonly string[]): number {`,
    '  let total = 0;',
    '  for (const event of events) {',
    `    if (event.startsWith("data: ")) total += event.length - ${n % 7};`,
    '  }',
    '  return total;',
    '}',
    '```',
  ],
  (n) => [
    '```python',
    `def step_${n}(events: list[str]) -> dict[str, int]:`,
    '    """Count the events of each kind."""',
    '    counts: dict[str, int] = {}',
    '    for event in events:',
    '        kind = event.split(":", 1)[0]',
    '        counts[kind] = counts.get(kind, 0) + 1',
    `    return counts  # section ${n}`,
    '```',
  ],
  (n) => [
    '```rust',
    `fn step_${n}(pieces: &[&str]) -> String {`,
    '    let mut out = String::with_capacity(pieces.len() * 32);',
    '    for piece in pieces {',
    '        out.push_str(piece.trim_end());',
    "        out.push('\\n');",
    '    }',
    '    out',
    '}',
    '```',
  ],
  (n) => [
    '```bash',
    `# section ${n}: replay a recorded stream against the sandbox`,
    'set -euo pipefail',
    `for i in $(seq 1 ${n + 2}); do`,
    '  curl -sS --cacert ca.pem "https://127.0.0.1:8443/agents/demo" -d @"event-$i.json"',
    'done',
    '```',
  ],
  (n) => [
    '```json',
    '{',
    `  "section": ${n},`,
    '  "kind": "artifact-update",',
    '  "append": true,',
    `  "parts": [{ "kind": "text", "text": "piece ${n}" }]`,
    '}',
    '```',
  ],
  (n) => [
    '```sql',
    'SELECT session_id, COUNT(*) AS turns',
    'FROM chat_messages',
    `WHERE section = ${n} AND role = 'assistant'`,
    'GROUP BY session_id',
    'ORDER BY turns DESC;',
    '```',
  ],
];

function sentence(n, length) {
  const words = [];
  for (let i = 0; i < length; i++) words.push(WORDS[(n * 7 + i * 5) % WORDS.length]);
  words[0] = words[0][0].toUpperCase() + words[0].slice(1);
  return `${words.join(' ')}.`;
}

function section(n) {
  const topic = TOPICS[n % TOPICS.length];
  const lines = [`## ${n}. On ${topic}`, ''];
  lines.push(
    `${sentence(n, 14)} The \`step${n}\` helper handles **${topic}** in one pass, and ` +
      `[the notes for part ${n}](https://example.com/notes/${n}) say why. ${sentence(n + 1, 18)} ` +
      `${sentence(n + 2, 11)}`,
    '',
  );
  for (let i = 1; i <= 4; i++) lines.push(`- Point ${i} of ${n}: ${sentence(n + i, 6 + i)}`);
  lines.push('', `${sentence(n + 3, 9)} Here is how it looks:`, '', ...CODE[n % CODE.length](n), '');
  if (n % 5 === 0) {
    lines.push('| Step | Events | Bytes | Result |', '| --- | ---: | ---: | --- |');
    for (let i = 1; i <= 6; i++) lines.push(`| ${n}.${i} | ${n * 10 + i} | ${(n * 10 + i) * 37} | ${WORDS[(n + i) % WORDS.length]} |`);
    lines.push('');
  }
  return lines.join('\n');
}

/** The answer: whole sections until it reaches `bytes` characters (it ends a little past them). */
export function longMarkdownAnswer(bytes = LONG_REPLY_BYTES) {
  const parts = ['# A long answer', '', 'This answer is long on purpose: it has prose, lists, code and tables.', ''];
  let length = parts.join('\n').length;
  for (let n = 1; length < bytes; n++) {
    const next = section(n);
    parts.push(next);
    length += next.length + 1;
  }
  return parts.join('\n').trimEnd();
}

/** Cuts the text into `count` pieces of nearly equal length, in order, keeping every character. */
/**
 * The longest top-level block of an answer made above (a code block, a table, a list or a
 * paragraph): such an answer has no blank line inside a block, so blank lines separate them.
 */
export function largestBlockOf(text) {
  return text.split(/\n\n+/).reduce((longest, block) => (block.length > longest.length ? block : longest), '');
}

export function cutIntoPieces(text, count = LONG_REPLY_PIECES) {
  if (!Number.isInteger(count) || count < 1) throw new Error(`piece count must be a positive integer, got ${count}`);
  if (text.length < count) throw new Error(`a text of ${text.length} characters cannot make ${count} pieces`);
  const pieces = [];
  for (let i = 0; i < count; i++) {
    pieces.push(text.slice(Math.floor((i * text.length) / count), Math.floor(((i + 1) * text.length) / count)));
  }
  return pieces;
}
