// Last step of `npm run build`: refuses an export the shell could not serve
// under its content-security policy, or one with missing or stray files.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const outDir = fileURLToPath(new URL('../out/', import.meta.url));

// One HTML file per route of the route table, as the pre-render step wrote them.
const ROUTE_PAGES = JSON.parse(
  readFileSync(new URL('../.prerender/exported-pages.json', import.meta.url), 'utf8'),
);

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
  'canvaskit-wasm/bin/full/canvaskit.js',
  'canvaskit-wasm/bin/full/canvaskit.wasm',
];

const FONT_SUBSETS = [
  'cyrillic-ext',
  'cyrillic',
  'greek-ext',
  'greek',
  'latin-ext',
  'latin',
  'vietnamese',
];

// Code the first route must not carry: Markdown parsing and syntax highlighting.
const HEAVY_MARKERS = ['micromark', 'hljs'];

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
  for (const subset of ['latin', 'cyrillic']) {
    const preload = html.match(
      new RegExp(
        `<link rel="preload" href="/(assets/inter-${subset}-wght-normal-[\\w-]+\\.woff2)" as="font" type="font/woff2" crossorigin>`,
      ),
    );
    if (!preload) {
      problems.push(`${file}: the Inter ${subset} font is not preloaded`);
    } else if (!existsSync(join(outDir, preload[1]))) {
      problems.push(`${file}: preloads a missing font file ${preload[1]}`);
    }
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
  if (!expected.has(file) && !/^assets\/[^/]+\.(js|css|woff2)$/.test(file)) {
    problems.push(`${file}: not part of the export`);
  }
}

function checkFonts() {
  const sheets = listFiles(join(outDir, 'assets')).filter((file) => file.endsWith('.css'));
  const faces = sheets.flatMap((file) =>
    [...readFileSync(join(outDir, file), 'utf8').matchAll(/@font-face\s*{([^}]*)}/g)].map(
      (m) => m[1],
    ),
  );
  const inter = faces.filter((face) => /font-family:\s*["']?Inter Variable/.test(face));
  for (const subset of FONT_SUBSETS) {
    const face = inter.find((body) => body.includes(`inter-${subset}-wght-normal`));
    if (!face) {
      problems.push(`Inter Variable: no font face for the ${subset} subset`);
      continue;
    }
    const url =
      /url\(["']?(\/assets\/[^"')]+\.woff2)["']?\)\s*format\(["']woff2-variations["']\)/.exec(face);
    if (!url || !existsSync(join(outDir, url[1]))) {
      problems.push(`Inter Variable ${subset}: no woff2-variations file in the export`);
    }
    if (!/font-weight:\s*100 900/.test(face) || !/font-display:\s*swap/.test(face)) {
      problems.push(`Inter Variable ${subset}: weight range or display rule missing`);
    }
  }
  if (inter.length !== FONT_SUBSETS.length) {
    problems.push(`Inter Variable: ${inter.length} font faces instead of ${FONT_SUBSETS.length}`);
  }
}

function checkFirstRouteScripts() {
  const html = readFileSync(join(outDir, 'index.html'), 'utf8');
  const scripts = [
    ...html.matchAll(/<(?:script|link)\b[^>]*(?:src|href)="\/(assets\/[^"]+\.js)"/g),
  ].map((m) => m[1]);
  for (const script of scripts) {
    const code = readFileSync(join(outDir, script), 'utf8');
    for (const marker of HEAVY_MARKERS.filter((m) => code.includes(m))) {
      problems.push(`${script}: the first route's script carries "${marker}"`);
    }
  }
}

if (problems.length === 0) {
  checkFonts();
  checkFirstRouteScripts();
}

if (problems.length > 0) {
  console.error(`check-export: ${problems.length} problem(s) in out/`);
  for (const problem of problems) console.error(`  - ${problem}`);
  process.exit(1);
}
console.log(`check-export: out/ is clean (${expected.size} files plus assets)`);
