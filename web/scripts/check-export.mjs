// Last step of `npm run build`: refuses an export the shell could not serve
// under its content-security policy, or one with missing or stray files.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const outDir = fileURLToPath(new URL('../out/', import.meta.url));

const ROUTE_PAGES = [
  'index.html',
  'login.html',
  'oauth-return.html',
  'chat.html',
  'local-chat.html',
  'settings.html',
  'settings/decoration.html',
  'settings/notifications.html',
  'settings/integrations.html',
  'settings/integrations/mcp.html',
  '404.html',
];

const STATIC_FILES = [
  'splash.html',
  'window-controls.html',
  'desktop-splash.svg',
  'desktop-app-icon.svg',
  'velcor-logo.svg',
  'agent-category-icons/business.svg',
  'agent-category-icons/chat.svg',
  'agent-category-icons/data.svg',
  'agent-category-icons/development.svg',
  'agent-category-icons/infrastructure.svg',
  'agent-category-icons/integrations.svg',
];

const problems = [];

function listFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? listFiles(path) : [relative(outDir, path).split(sep).join('/')];
  });
}

if (!existsSync(outDir)) {
  console.error('check-export: out/ does not exist');
  process.exit(1);
}

for (const file of ROUTE_PAGES) {
  const path = join(outDir, file);
  if (!existsSync(path)) {
    problems.push(`${file}: missing`);
    continue;
  }
  const html = readFileSync(path, 'utf8');
  if (/<style[\s>]/i.test(html)) {
    problems.push(`${file}: contains a <style> element`);
  }
  for (const [tag] of html.matchAll(/<script\b[^>]*>/gi)) {
    if (!/\ssrc\s*=\s*["']?\/assets\//i.test(tag)) {
      problems.push(`${file}: script without an /assets/ src: ${tag}`);
    }
  }
  if (!/<script\b[^>]*\stype="module"[^>]*>/i.test(html)) {
    problems.push(`${file}: no module script`);
  }
  if (!/<link\b[^>]*rel="stylesheet"[^>]*href="\/assets\/[^"]+\.css"/i.test(html)) {
    problems.push(`${file}: no stylesheet under /assets/`);
  }
}

for (const file of STATIC_FILES) {
  if (!existsSync(join(outDir, file))) {
    problems.push(`${file}: missing`);
  }
}

const splash = join(outDir, 'splash.html');
if (existsSync(splash) && /<script/i.test(readFileSync(splash, 'utf8'))) {
  problems.push('splash.html: contains a <script>');
}

const expected = new Set([...ROUTE_PAGES, ...STATIC_FILES]);
for (const file of listFiles(outDir)) {
  if (!expected.has(file) && !/^assets\/[^/]+\.(js|css)$/.test(file)) {
    problems.push(`${file}: not part of the export`);
  }
}

if (problems.length > 0) {
  console.error(`check-export: ${problems.length} problem(s) in out/`);
  for (const problem of problems) console.error(`  - ${problem}`);
  process.exit(1);
}
console.log(`check-export: out/ is clean (${expected.size} files plus assets)`);
