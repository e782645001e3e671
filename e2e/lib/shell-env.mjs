// A fresh home and XDG directories for each run of the shell, so runs never share state, with
// a scripted "system browser" installed as the default handler of http and https links.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const shellBinary = process.env.ORLUNE_BINARY ?? join(repoRoot, 'build', 'orlune');
const browserScript = join(repoRoot, 'e2e', 'lib', 'system-browser.mjs');

function installSystemBrowser(dirs) {
  const applications = join(dirs.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'orlune-test-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test browser',
      `Exec=${process.execPath} ${browserScript} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(dirs.XDG_CONFIG_HOME, 'mimeapps.list'),
    [
      '[Default Applications]',
      'x-scheme-handler/http=orlune-test-browser.desktop',
      'x-scheme-handler/https=orlune-test-browser.desktop',
      '',
    ].join('\n'),
  );
}

// The web view's helper processes can outlive the shell for a moment and keep writing their
// caches into the home directory, so removal is retried for a while.
function removeTree(path) {
  const pause = new Int32Array(new SharedArrayBuffer(4));
  for (let attempt = 1; ; attempt += 1) {
    try {
      rmSync(path, { recursive: true, force: true });
      return;
    } catch (error) {
      if (attempt >= 50 || !['ENOTEMPTY', 'EBUSY'].includes(error.code)) throw error;
      Atomics.wait(pause, 0, 0, 200);
    }
  }
}

export function freshEnvironment({ browserFollows = false, extraCaFile } = {}) {
  const home = mkdtempSync(join(tmpdir(), 'orlune-e2e-'));
  const dirs = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_STATE_HOME: join(home, '.local', 'state'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  installSystemBrowser(dirs);
  const browserLog = join(home, 'system-browser.log');
  return {
    env: {
      ...process.env,
      ...dirs,
      ORLUNE_TEST_BROWSER_LOG: browserLog,
      ORLUNE_TEST_BROWSER_FOLLOW: browserFollows ? '1' : '0',
      ...(extraCaFile ? { NODE_EXTRA_CA_CERTS: extraCaFile } : {}),
    },
    home,
    appDataDir: join(dirs.XDG_DATA_HOME, 'com.velcor.orlune'),
    appCacheDir: join(dirs.XDG_CACHE_HOME, 'com.velcor.orlune'),
    openedUrls: () =>
      (existsSync(browserLog) ? readFileSync(browserLog, 'utf8').split('\n') : []).filter(
        (line) => line && !line.startsWith('visited ') && !line.startsWith('failed '),
      ),
    browserLog: () => (existsSync(browserLog) ? readFileSync(browserLog, 'utf8') : ''),
    cleanup: () => removeTree(home),
  };
}
