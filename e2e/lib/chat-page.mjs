// What the chat journeys share: the page driven through WebDriver (elements found, clicked and typed
// into, scripts waited on), and the platform read from the test's side with the signed-in user's
// stored token (the session service, and the agents' JSON-RPC binding).
import { readFileSync } from 'node:fs';
import https from 'node:https';
import { join } from 'node:path';

import { STORE_FILE } from './signed-in.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
export const ENTER = '\uE007';
export const PROJECT = '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17';
/** Long enough for any sandbox reply on a busy machine; the journeys wait for states, not times. */
export const REPLY_MS = 60_000;

/** A script that answers whether `css` matches anything. */
export const present = (css) => `return !!document.querySelector(${JSON.stringify(css)});`;

/** The page of a WebDriver session, with the operations the chat journeys use. */
export function chatPage(session) {
  const find = async (css) => {
    const found = await session.command('POST', '/element', { using: 'css selector', value: css });
    return found[ELEMENT] ?? Object.values(found)[0];
  };
  const run = (script, args) => session.execute(script, args);
  return {
    find,
    run,
    /**
     * Clicks what `css` matches, as a user would: first brought into the chat's view, until the
     * middle of it is the element itself and not what lies over it (a click at a point computed
     * before the view settled would land on something else), for up to 5 s.
     */
    click: async (css) => {
      await session
        .waitFor(
          `const el = document.querySelector(${JSON.stringify(css)});
          if (!el) return false;
          const r = el.getBoundingClientRect();
          const at = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
          if (at && (at === el || el.contains(at))) return true;
          el.scrollIntoView({ block: 'center' });
          return false;`,
          { timeoutMs: 5000 },
        )
        .catch(() => {});
      return session.command('POST', `/element/${await find(css)}/click`, {});
    },
    type: async (css, text) => session.command('POST', `/element/${await find(css)}/value`, { text }),
    waitFor: (script, timeoutMs) => session.waitFor(script, timeoutMs ? { timeoutMs } : {}),
    /** Loads the app at `path`, as a link typed into the address bar would. */
    open: (path) => run(`location.assign(${JSON.stringify(path)}); return true;`),
    chatId: () => run(`return new URLSearchParams(location.search).get('chatId');`),
    count: (css) => run(`return document.querySelectorAll(${JSON.stringify(css)}).length;`),
    text: (css) => run(`return document.querySelector(${JSON.stringify(css)})?.textContent ?? null;`),
  };
}

function requestJson(sandbox, url, { method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const outgoing = https.request(url, { method, headers, ca: readFileSync(sandbox.caFile) }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (text += chunk));
      response.on('end', () => {
        try {
          resolve(JSON.parse(text));
        } catch {
          reject(new Error(`${method} ${url.pathname}: ${response.statusCode} ${text.slice(0, 200)}`));
        }
      });
    });
    outgoing.on('error', reject);
    if (body !== undefined) outgoing.write(body);
    outgoing.end();
  });
}

/** The platform as the signed-in user of `environment` sees it, read with the app's stored token. */
export function platformOf(sandbox, environment) {
  const token = () => {
    const store = JSON.parse(readFileSync(join(environment.appDataDir, STORE_FILE), 'utf8'));
    return JSON.parse(store['orlune.auth.tokens']).accessToken;
  };
  const agentsBase = `${sandbox.origin}/u-api/ai-agents/v1/${PROJECT}`;
  const sessionsBase = `${agentsBase}/orlune/sessions`;
  const read = (url) => requestJson(sandbox, url, { headers: { authorization: `Bearer ${token()}` } });
  /** Starts launching an agent of the catalogue entry; answers its id at once. */
  const createAgent = async (marketplaceAgentId, name, options) => {
    const created = await requestJson(sandbox, new URL(`${agentsBase}/agents`), {
      method: 'POST',
      headers: { authorization: `Bearer ${token()}`, 'content-type': 'application/json', origin: sandbox.origin },
      body: JSON.stringify({ name, imageSource: { marketplaceAgentId }, ...(options ? { options } : {}) }),
    });
    if (!created.agentId) throw new Error(`launching ${marketplaceAgentId}: ${JSON.stringify(created)}`);
    return created.agentId;
  };
  return {
    createAgent,
    /**
     * Launches an agent of the catalogue entry `marketplaceAgentId` into the project and waits
     * until it runs; answers its record. `options` are the launch options (such as the values of
     * the entry's required variables).
     */
    async launchAgent(marketplaceAgentId, name, options) {
      const created = { agentId: await createAgent(marketplaceAgentId, name, options) };
      const deadline = Date.now() + REPLY_MS;
      for (;;) {
        const { agent } = await read(new URL(`${agentsBase}/agents/${created.agentId}`));
        if (agent?.status === 'AGENT_STATUS_RUNNING') return agent;
        if (Date.now() > deadline) throw new Error(`${created.agentId} never ran: ${agent?.status}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    /** The user's chats with an agent, as the session service lists them. */
    async sessionsOf(agentId) {
      const url = new URL(sessionsBase);
      url.search = new URLSearchParams({ agentId, offset: '0', limit: '10' }).toString();
      const listed = await read(url);
      const sessions = listed.sessions ?? listed.items ?? listed.data ?? listed;
      return Array.isArray(sessions) ? sessions : [];
    },
    /** One chat's session record. */
    async session(id) {
      return (await read(new URL(`${sessionsBase}/${encodeURIComponent(id)}`))).session;
    },
    /** One JSON-RPC call to an agent; answers its result, or throws its error. */
    async rpc(agentId, method, params) {
      const answer = await requestJson(sandbox, new URL(`${sandbox.origin}/agents/${agentId}`), {
        method: 'POST',
        headers: { authorization: `Bearer ${token()}`, 'content-type': 'application/json' },
        body: JSON.stringify({ jsonrpc: '2.0', id: 1, method, params }),
      });
      if (answer.error) throw new Error(`${method}: ${JSON.stringify(answer.error)}`);
      return answer.result;
    },
  };
}
