// Scenario controls: words in SANDBOX_SCENARIOS (comma or space separated) that put the platform
// into a case the client must handle. Without any, the sandbox is the plain demo. Each word names
// one case; the README's table describes them for the end-to-end tests.

/** Every scenario word with a one-line summary (the README has the details). */
export const SCENARIOS = {
  'agent-statuses': 'one agent per agent status and one without a status',
  'agent-deletion': 'deleting an agent shows ON_DELETION, then DELETED',
  'entries-without-id': 'the agent list and the catalogue each start with an entry without an id',
  'agent-urls': 'agents whose publicUrl is blank, has a query, ends with "/"',
  'catalogue-pages': 'a catalogue of 34 entries',
  'mcp-statuses': 'an agent whose MCP servers are FAILED, of an unknown status and without a status',
  'home-html': 'the home page answers an HTML page',
  'home-list': 'the home page answers a JSON list',
  'home-no-project': 'the home page has no project id',
  'home-camel-case': 'the home page keys are in camelCase',
  'agents-empty-200': 'the agent list answers 200 with an empty body',
  'agents-text-200': 'the agent list answers 200 with text that is not JSON',
  'card-http-json': 'agent cards prefer HTTP+JSON',
  'card-internal-host': 'agent cards name an internal host',
  'card-extended': 'agent cards point to an extended card behind the token',
  'card-foreign-host': 'an agent whose card sends its clients to another host, which counts what reaches it',
  'reply-rejected': 'an agent that ends rejected',
  'reply-auth-required': 'an agent that ends auth-required',
  'reply-blocking-fails': 'a non-streaming agent whose task fails',
  'reply-blocking-silent': 'a non-streaming agent that answers nothing',
  'reply-message': 'an agent that replies with a message, no task',
  'reply-unmarked-thinking': 'thinking text without metadata and a second reasoning block',
  'reply-two-artifacts': 'an artifact that does not continue the text, and a second artifact',
  'reply-input-required': 'input-required without a tool approval',
  'reply-approval-spellings': 'tool approvals typed "ToolApproval", then "toolApproval"',
  'reply-empty-history': 'tasks kept with an empty history',
  'reply-canceled': 'an agent whose run ends canceled',
  'reply-cold-start': 'an agent whose first run after the start fails, later runs answer',
  'reply-unterminated': 'an event stream whose last event has no line break after it',
  'reply-long-markdown': 'a 100 KB Markdown answer streamed as 3,000 artifact updates',
  // A careless or hostile agent: tool steps that break naive drawing, and a stranger's picture.
  'reply-malformed-tool': 'tool steps of odd shapes and one nested 100,000 deep, mid-stream; an answer with a picture of another host',

  'session-anchor-forms': 'a chat whose anchors are strings, numbers and snake_case objects',
  'session-last-task-only': 'a chat with lastTaskId and no anchors',
  'session-long-chat': 'a chat of 200 finished turns with Markdown answers of every size',
  'token-5xx': 'the token endpoint answers 503',
  'refresh-5xx': 'refresh-token requests answer 503',
  'refresh-revoked': 'a refresh token is revoked when it is used',
};

/** Scenario words that seed a running agent of their own behaviour (its id is the word). */
export const REPLY_SCENARIOS = Object.keys(SCENARIOS).filter((name) => name.startsWith('reply-'));

/** Parses the SANDBOX_SCENARIOS text; an unknown word is an error naming it and the known ones. */
export function parseScenarios(text = '') {
  const words = String(text)
    .split(/[\s,]+/)
    .map((w) => w.trim())
    .filter(Boolean);
  const unknown = words.filter((w) => !Object.hasOwn(SCENARIOS, w));
  if (unknown.length) {
    throw new Error(`unknown scenario ${unknown.map((w) => `"${w}"`).join(', ')}; known: ${Object.keys(SCENARIOS).join(', ')}`);
  }
  const homeCases = words.filter((w) => w.startsWith('home-'));
  if (new Set(homeCases).size > 1) throw new Error(`scenarios ${homeCases.join(', ')} exclude each other`);
  const tokenCases = words.filter((w) => ['token-5xx', 'refresh-5xx', 'refresh-revoked'].includes(w));
  if (new Set(tokenCases).size > 1) throw new Error(`scenarios ${tokenCases.join(', ')} exclude each other`);
  const listCases = words.filter((w) => w.startsWith('agents-'));
  if (new Set(listCases).size > 1) throw new Error(`scenarios ${listCases.join(', ')} exclude each other`);
  return new Set(words);
}
