// The desktop around the shell in a journey: a notification server of the test's own on the
// private session bus, and another application that takes the keyboard focus away.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const scriptPath = (name) => fileURLToPath(new URL(`./${name}`, import.meta.url));

function startScript(name) {
  // -B: the scripts share a module, whose compiled form is not left in the checkout.
  const child = spawn('/usr/bin/python3', ['-B', scriptPath(name)], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = [];
  const waiters = new Set();
  createInterface({ input: child.stdout }).on('line', (line) => {
    lines.push(line);
    for (const waiter of waiters) waiter();
  });
  child.on('exit', () => {
    for (const waiter of waiters) waiter();
  });
  /** Resolves with the first line (from `from` on) that `match` accepts; rejects after `timeoutMs`. */
  const waitForLine = (match, { from = 0, timeoutMs = 60_000 } = {}) =>
    new Promise((resolve, reject) => {
      const check = () => {
        const found = lines.slice(from).find(match);
        if (found !== undefined) {
          waiters.delete(check);
          clearTimeout(timer);
          resolve(found);
        } else if (child.exitCode !== null) {
          waiters.delete(check);
          clearTimeout(timer);
          reject(new Error(`${name} ended (${child.exitCode}); it wrote: ${lines.join('\n')}`));
        }
      };
      const timer = setTimeout(() => {
        waiters.delete(check);
        reject(new Error(`${name} wrote nothing that fits in time; it wrote: ${lines.join('\n')}`));
      }, timeoutMs);
      waiters.add(check);
      check();
    });
  const stop = () =>
    new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.on('exit', resolve);
      child.stdin.end();
    });
  return { child, lines, waitForLine, stop };
}

/**
 * Starts the notification server on the session bus of this process and waits until it owns
 * its name. `notifications()` lists the Notify calls so far; `waitForNotification(match)`
 * waits for one `match` accepts; `invoke(id)` clicks a notification.
 */
export async function startNotificationServer() {
  const server = startScript('notification-server.py');
  await server.waitForLine((line) => JSON.parse(line).ready === true, { timeoutMs: 15_000 });
  const notifyOf = (line) => JSON.parse(line).notify;
  return {
    notifications: () => server.lines.map(notifyOf).filter(Boolean),
    /** `from`: how many notifications to pass over first. */
    async waitForNotification(match, { from = 0, timeoutMs } = {}) {
      let line = 0;
      for (let seen = 0; line < server.lines.length; line += 1) {
        if (notifyOf(server.lines[line])) {
          if (seen === from) break;
          seen += 1;
        }
      }
      const accepted = (text) => notifyOf(text) && match(notifyOf(text));
      return notifyOf(await server.waitForLine(accepted, { from: line, timeoutMs }));
    },
    async invoke(id, action = 'default') {
      const from = server.lines.length;
      server.child.stdin.write(`invoke ${id} ${action}\n`);
      await server.waitForLine((line) => JSON.parse(line).invoked === id, { from });
    },
    stop: server.stop,
  };
}

/** Another application's window takes the keyboard focus until `stop()`. */
export async function focusElsewhere() {
  const other = startScript('focus-elsewhere.py');
  await other.waitForLine((line) => line === 'focused', { timeoutMs: 15_000 });
  return { stop: other.stop };
}
