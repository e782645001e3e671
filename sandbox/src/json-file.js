// A JSON document kept in memory and written to one file: atomically (temporary file and rename),
// readable by the owner only, a short while after the last change, and at once on flush.
import { existsSync, readFileSync, renameSync, writeFileSync } from 'node:fs';

export class JsonFile {
  constructor(path, initial, { delayMs = 150 } = {}) {
    this.path = path;
    this.delayMs = delayMs;
    this.timer = null;
    this.data = initial();
    if (existsSync(path)) {
      try {
        const loaded = JSON.parse(readFileSync(path, 'utf8'));
        if (loaded && typeof loaded === 'object' && !Array.isArray(loaded)) this.data = { ...this.data, ...loaded };
      } catch (err) {
        // A damaged file is kept aside for inspection; the sandbox starts from the initial state.
        const aside = `${path}.damaged-${Date.now()}`;
        renameSync(path, aside);
        console.error(`[sandbox] ${path} was unreadable (${err.message}); moved to ${aside}`);
      }
    }
  }

  changed() {
    if (this.timer) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.write();
    }, this.delayMs);
    this.timer.unref();
  }

  flush() {
    if (this.timer) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    this.write();
  }

  write() {
    const tmp = `${this.path}.tmp-${process.pid}`;
    writeFileSync(tmp, JSON.stringify(this.data), { mode: 0o600 });
    renameSync(tmp, this.path);
  }
}
