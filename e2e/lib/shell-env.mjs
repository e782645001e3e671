// A fresh home and XDG directories for each run of the shell, so runs never share state.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const shellBinary = process.env.ORLUNE_BINARY ?? join(repoRoot, 'build', 'orlune');

export function freshEnvironment() {
  const home = mkdtempSync(join(tmpdir(), 'orlune-e2e-'));
  const dirs = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_STATE_HOME: join(home, '.local', 'state'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  return {
    env: { ...process.env, ...dirs },
    home,
    cleanup: () => rmSync(home, { recursive: true, force: true }),
  };
}
