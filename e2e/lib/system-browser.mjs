#!/usr/bin/env node
// The "system browser" of end-to-end runs: the desktop's default handler for http and https
// in the test's XDG directories. It records every URL it is asked to open and, like a person
// signing in, follows the identity service's redirects (with cookies) to wherever they lead,
// including the app's loopback address.
import { appendFileSync } from 'node:fs';

const log = process.env.ORLUNE_TEST_BROWSER_LOG;
const follow = process.env.ORLUNE_TEST_BROWSER_FOLLOW === '1';
const MAX_HOPS = 20;

async function browse(start) {
  const cookies = new Map(); // host -> Map(name -> value)
  let url = start;
  for (let hop = 0; hop < MAX_HOPS; hop++) {
    const target = new URL(url);
    const jar = cookies.get(target.host) ?? new Map();
    const headers = jar.size ? { cookie: [...jar].map(([k, v]) => `${k}=${v}`).join('; ') } : {};
    const response = await fetch(url, { redirect: 'manual', headers, signal: AbortSignal.timeout(15_000) });
    for (const line of response.headers.getSetCookie()) {
      const [pair] = line.split(';');
      const at = pair.indexOf('=');
      jar.set(pair.slice(0, at).trim(), pair.slice(at + 1).trim());
    }
    cookies.set(target.host, jar);
    if (log) appendFileSync(log, `visited ${response.status} ${url}\n`);
    const location = response.headers.get('location');
    if (response.status >= 300 && response.status < 400 && location) {
      url = new URL(location, url).href;
      continue;
    }
    await response.arrayBuffer();
    return;
  }
}

for (const url of process.argv.slice(2)) {
  if (log) appendFileSync(log, `${url}\n`);
  if (follow) {
    try {
      await browse(url);
    } catch (error) {
      if (log) appendFileSync(log, `failed ${error.message}\n`);
    }
  }
}
