// The shell's HTTP facility played by a stand-in that sends each request to the sandbox for real,
// as the shell does, so the console API's own rules judge what the client sends.
import type { Sandbox } from '../../auth/testing/sandbox';
import { base64ToBytes, bytesToBase64 } from '../../bridge/base64';
import type { FakeShell } from '../../bridge/testing/fake-shell';

export function forwardHttp(shell: FakeShell, target: Sandbox): void {
  const pending = new Map<number, Promise<Response>>();
  const bodies = new Map<number, string | null>();
  let next = 1;
  shell.answer('http.fetch', (args) => {
    const rid = next++;
    const headers = new Headers();
    for (const [name, value] of args.headers as [string, string][]) headers.append(name, value);
    const body = args.body ? new TextDecoder().decode(base64ToBytes(String(args.body))) : null;
    pending.set(
      rid,
      target.fetch(String(args.url), { method: String(args.method), headers, body }),
    );
    return rid;
  });
  shell.answer('http.fetch_send', async ({ rid }) => {
    const response = await pending.get(Number(rid));
    if (!response) throw new Error('unknown request');
    const bodyRid = next++;
    bodies.set(bodyRid, await response.text());
    return {
      status: response.status,
      statusText: response.statusText,
      url: response.url,
      headers: [...response.headers.entries()],
      rid: bodyRid,
    };
  });
  shell.answer('http.fetch_read_body', ({ rid }) => {
    const text = bodies.get(Number(rid));
    bodies.set(Number(rid), null);
    return { chunk: text ? bytesToBase64(new TextEncoder().encode(text)) : null };
  });
  shell.answer('http.fetch_cancel_body', () => null);
  shell.answer('http.fetch_cancel', () => null);
}
