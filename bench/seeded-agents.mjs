// The user's agents the signed-in start benches seed into the sandbox's project: two agents of two
// categories, so the first screen draws two different pictures.
import https from 'node:https';
import { readFileSync } from 'node:fs';

export const PROJECT = '4f9c2e1a-7b3d-4c8e-9a51-2d6f0b8e3c17';
export const SEEDED = ['mkt-orlune-assistant', 'mkt-data-analyst'];

function post(sandbox, path, token, body) {
  return new Promise((resolve, reject) => {
    const request = https.request(
      new URL(path, sandbox.origin),
      {
        method: 'POST',
        ca: readFileSync(sandbox.caFile),
        headers: {
          authorization: `Bearer ${token}`,
          origin: sandbox.origin,
          'content-type': 'application/json',
        },
      },
      (response) => {
        let text = '';
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () =>
          response.statusCode === 200 ? resolve(JSON.parse(text)) : reject(new Error(`${path}: ${response.statusCode} ${text}`)),
        );
      },
    );
    request.on('error', reject);
    request.end(JSON.stringify(body));
  });
}

/** Launches the seeded agents into the project with the signed-in user's access token. */
export async function seedAgents(sandbox, token) {
  for (const id of SEEDED) {
    const env = id === 'mkt-orlune-assistant' ? { rawEnvs: { MAX_TOKENS: '512' }, secretEnvs: {} } : { rawEnvs: {}, secretEnvs: {} };
    await post(sandbox, `/u-api/ai-agents/v1/${PROJECT}/agents`, token, {
      name: id.replace(/^mkt-/, ''),
      description: '',
      options: { prompt: { systemPrompt: '' }, env },
      imageSource: { marketplaceAgentId: id },
      mcpServers: [],
      mcpServerCatalogRequests: [],
    });
  }
}
