// The turns of a long chat, made the same way every time: questions and Markdown answers from a
// line to a few KB (paragraphs, lists, a fenced code block now and then, a small table now and
// then). The "session-long-chat" scenario seeds them as the finished tasks of one chat.

export const LONG_CHAT_TURNS = 200;

/** A small pseudo-random generator (mulberry32); the same seed gives the same numbers. */
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const SUBJECTS = [
  'the release checklist',
  'the nightly import',
  'a slow dashboard query',
  'the onboarding e-mail',
  'retry rules for webhooks',
  'the quarterly report',
  'a flaky integration test',
  'log retention',
  'the price table',
  'cache invalidation',
  'the support backlog',
  'a migration to the new schema',
];

const WORDS = [
  'the', 'team', 'data', 'request', 'usually', 'takes', 'longer', 'when', 'every', 'record',
  'is', 'checked', 'twice', 'so', 'we', 'keep', 'a', 'short', 'list', 'of', 'what', 'changed',
  'and', 'why', 'before', 'the', 'next', 'run', 'starts', 'with', 'fresh', 'numbers', 'from',
  'yesterday', 'which', 'makes', 'review', 'easier', 'for', 'everyone', 'involved',
];

const CODE = [
  (n) => ['```python', `def batch_${n}(rows):`, '    """Group rows by their day."""', '    days = {}', '    for row in rows:', "        days.setdefault(row['day'], []).append(row)", '    return days', '```'],
  (n) => ['```typescript', `export async function check${n}(url: string): Promise<boolean> {`, '  const response = await fetch(url, { method: "HEAD" });', '  return response.ok;', '}', '```'],
  (n) => ['```sql', 'SELECT day, COUNT(*) AS orders', 'FROM orders', `WHERE region = ${n % 9}`, 'GROUP BY day', 'ORDER BY day DESC', 'LIMIT 30;', '```'],
  (n) => ['```bash', 'set -euo pipefail', `for day in $(seq 1 ${(n % 6) + 2}); do`, '  ./import.sh --day "$day" --dry-run', 'done', '```'],
  (n) => ['```json', '{', `  "job": "import-${n}",`, '  "retries": 3,', '  "notify": ["ops@example.com"]', '}', '```'],
];

function sentence(random) {
  const length = 6 + Math.floor(random() * 14);
  const words = [];
  for (let i = 0; i < length; i++) words.push(WORDS[Math.floor(random() * WORDS.length)]);
  const text = words.join(' ');
  return `${text[0].toUpperCase()}${text.slice(1)}.`;
}

const paragraph = (random, sentences) => Array.from({ length: sentences }, () => sentence(random)).join(' ');

function list(random, step) {
  const ordered = random() < 0.4;
  const count = 2 + Math.floor(random() * 4);
  return Array.from({ length: count }, (_, i) => `${ordered ? `${i + 1}.` : '-'} ${i === 0 ? `**Step ${step}**: ` : ''}${sentence(random)}`).join('\n');
}

function table(random, n) {
  const rows = 2 + Math.floor(random() * 4);
  const lines = ['| Item | Count | Share |', '| --- | ---: | ---: |'];
  for (let i = 1; i <= rows; i++) lines.push(`| ${WORDS[(n + i * 3) % WORDS.length]}-${i} | ${Math.floor(random() * 900) + 10} | ${Math.floor(random() * 100)}% |`);
  return lines.join('\n');
}

/** The question of turn `n` (1-based). */
export function longChatQuestion(n) {
  const subject = SUBJECTS[n % SUBJECTS.length];
  return n % 3 === 0 ? `Turn ${n}: what should we change about ${subject}?` : `Turn ${n}: can you explain ${subject}?`;
}

/**
 * The answer of turn `n` (1-based): one line for some turns, for others a few blocks up to a few
 * KB; a code block in about every fourth answer and a table in about every sixth.
 */
export function longChatAnswer(n) {
  const random = generator(n * 2654435761);
  const subject = SUBJECTS[n % SUBJECTS.length];
  if (random() < 0.15) return `Short answer for turn ${n}: ${sentence(random)}`;
  const blocks = [`About ${subject} (turn ${n}): ${paragraph(random, 1 + Math.floor(random() * 3))}`];
  const extra = Math.floor(random() * 7);
  for (let i = 0; i < extra; i++) blocks.push(random() < 0.4 ? list(random, i + 1) : paragraph(random, 2 + Math.floor(random() * 5)));
  if (random() < 0.25) blocks.push(CODE[n % CODE.length](n).join('\n'));
  if (random() < 0.17) blocks.push(table(random, n));
  if (random() < 0.5) blocks.push(`In short: ${sentence(random)}`);
  return blocks.join('\n\n');
}

/** The task id of turn `n` (1-based). */
export const longChatTaskId = (n) => `long-chat-${String(n).padStart(3, '0')}`;
