// The shell's HTTP facility as pages use it: a loopback server, cookies sent back and kept
// across a restart in an owner-only file.
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { SHELL_FETCH as FETCH } from './lib/page-scripts.mjs';
import { startShell } from './lib/shell.mjs';
import { freshEnvironment } from './lib/shell-env.mjs';

describe('HTTP facility', () => {
  const environment = freshEnvironment();
  const seen = [];
  let server;
  let base;

  before(async () => {
    server = createServer((request, response) => {
      seen.push({ url: request.url, cookie: request.headers.cookie ?? null, origin: request.headers.origin });
      if (request.url === '/login') {
        response.setHeader('set-cookie', ['session=s3cr3t; Path=/; Max-Age=3600; HttpOnly', 'visit=1; Path=/']);
      }
      response.end(`hello ${request.url}`);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}`;
  });

  after(async () => {
    server?.close();
    environment.cleanup();
  });

  it('sends cookies back and keeps the lasting ones across a restart', async () => {
    const first = await startShell(environment);
    try {
      assert.deepEqual(await first.session.executeAsync(FETCH, [`${base}/login`]), {
        ok: true,
        value: { status: 200, text: 'hello /login' },
      });
      await first.session.executeAsync(FETCH, [`${base}/again`]);
    } finally {
      await first.stop();
    }
    const cookieFile = join(environment.appCacheDir, '.cookies');
    assert.equal(statSync(cookieFile).mode & 0o777, 0o600);
    const saved = readFileSync(cookieFile, 'utf8');
    assert.ok(saved.includes('s3cr3t'), saved);
    assert.ok(!saved.includes('visit'), 'a session cookie ends with the run');

    const second = await startShell(environment);
    try {
      await second.session.executeAsync(FETCH, [`${base}/after-restart`]);
    } finally {
      await second.stop();
    }
    assert.deepEqual(
      seen.map(({ url, cookie, origin }) => [url, cookie, origin]),
      [
        ['/login', null, 'orlune-app://localhost'],
        ['/again', 'session=s3cr3t; visit=1', 'orlune-app://localhost'],
        ['/after-restart', 'session=s3cr3t', 'orlune-app://localhost'],
      ],
    );
  });
});
