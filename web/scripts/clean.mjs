// Removes the previous export and pre-render bundle so every build starts clean.
import { rmSync } from 'node:fs';

for (const dir of ['out', '.prerender']) {
  rmSync(new URL(`../${dir}`, import.meta.url), { recursive: true, force: true });
}
