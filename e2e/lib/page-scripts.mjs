// Scripts run in the shell's page through WebDriver (as async function bodies; `args` holds
// the arguments).

// A whole request through the shell's HTTP facility: args = [url, headers, method (GET when
// absent)], without a body; answers {status, text}.
export const SHELL_FETCH = `
  const invoke = window.__ORLUNE__.invoke;
  const rid = await invoke('http.fetch', { method: args[2] ?? 'GET', url: args[0], headers: args[1] ?? [],
    body: null, connectTimeout: 120000, maxRedirections: 10 });
  const response = await invoke('http.fetch_send', { rid });
  let text = '';
  for (;;) {
    const { chunk } = await invoke('http.fetch_read_body', { rid: response.rid });
    if (chunk === null) break;
    text += atob(chunk);
  }
  return { status: response.status, text };`;
