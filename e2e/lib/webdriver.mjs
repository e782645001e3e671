// A small W3C WebDriver client over fetch, for WebKitWebDriver driving the real shell.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

const REQUEST_TIMEOUT_MS = 30_000;

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {}

export class Driver {
  static async start({ env }) {
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`], {
      env,
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const driver = new Driver(port, child, () => stderr);
    await driver.waitUntilReady();
    return driver;
  }

  constructor(port, child, stderr) {
    this.base = `http://127.0.0.1:${port}`;
    this.child = child;
    this.stderr = stderr;
  }

  async waitUntilReady() {
    for (let attempt = 0; attempt < 100; attempt++) {
      try {
        const answer = await this.request('GET', '/status');
        if (answer.ready !== false) return;
      } catch {
        // not listening yet
      }
      await sleep(50);
    }
    throw new WebDriverError(`WebKitWebDriver did not start: ${this.stderr()}`);
  }

  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: body ? { 'content-type': 'application/json' } : undefined,
      body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS),
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new WebDriverError(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    }
    return answer.value;
  }

  async newSession({ binary, args = [] }) {
    const value = await this.request('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } },
      },
    });
    return new Session(this, value.sessionId);
  }

  async stop() {
    if (this.child.exitCode === null) {
      this.child.kill('SIGTERM');
      await new Promise((resolve) => this.child.once('exit', resolve));
    }
  }
}

export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.id = id;
  }

  command(method, path, body) {
    return this.driver.request(method, `/session/${this.id}${path}`, body);
  }

  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // `script` is the body of an async function; its resolved value is returned.
  executeAsync(script, args = []) {
    const wrapped = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${script} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error && error.message || error) }));`;
    return this.command('POST', '/execute/async', { script: wrapped, args });
  }

  // Invokes a shell command from the page: {ok, value} or {ok: false, error}.
  invoke(command, args = {}) {
    return this.executeAsync('return await window.__ORLUNE__.invoke(args[0], args[1]);', [command, args]);
  }

  async waitFor(predicateScript, { timeoutMs = 15_000, intervalMs = 50 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.execute(predicateScript);
      if (value) return value;
      if (Date.now() > deadline) throw new WebDriverError(`timed out waiting for: ${predicateScript}`);
      await sleep(intervalMs);
    }
  }

  // The main window is hidden behind the splash until the page reports ready.
  waitUntilVisible() {
    return this.waitFor("return document.visibilityState === 'visible' && document.readyState === 'complete';");
  }

  async findElement(css) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: css });
    return Object.values(found)[0];
  }

  // Scripts run in the frame shown by this <iframe> element from now on.
  switchToFrame(elementId) {
    return this.command('POST', '/frame', { id: { 'element-6066-11e4-a52e-4f735466cecf': elementId } });
  }

  // Scripts run in the top frame again.
  switchToTopFrame() {
    return this.command('POST', '/frame', { id: null });
  }

  // Moves the mouse pointer over the middle of an element, as a user about to press it does.
  async hover(elementId) {
    await this.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': elementId }, x: 0, y: 0 }],
        },
      ],
    });
  }

  // A real click on an element while `modifier` (a WebDriver key code) is held.
  async clickWith(elementId, modifier) {
    const keys = modifier
      ? [
          { type: 'keyDown', value: modifier },
          { type: 'pause', duration: 0 },
          { type: 'pause', duration: 0 },
          { type: 'pause', duration: 0 },
          { type: 'keyUp', value: modifier },
        ]
      : [];
    await this.command('POST', '/actions', {
      actions: [
        ...(modifier ? [{ type: 'key', id: 'keyboard', actions: keys }] : []),
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            ...(modifier ? [{ type: 'pause', duration: 0 }] : []),
            { type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': elementId }, x: 0, y: 0 },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
            ...(modifier ? [{ type: 'pause', duration: 0 }] : []),
          ],
        },
      ],
    });
    await this.command('DELETE', '/actions');
  }

  async delete() {
    try {
      await this.command('DELETE', '');
    } catch {
      // the program may already be gone
    }
  }
}
