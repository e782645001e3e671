// Turns the client build in out/ into the static export: one pre-rendered HTML
// file per route, all sharing the asset tags Vite wrote into out/index.html.
// Built with `vite build --ssr` and run by Node right after the client build.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { renderPage } from '../app/render-page';
import { EXPORTED_PAGES, VIEW_ATTRIBUTE } from '../app/routes';

const outDir = fileURLToPath(new URL('../out/', import.meta.url));
const template = readFileSync(join(outDir, 'index.html'), 'utf8');

const TITLE = '<title>Orlune</title>';
const ROOT = '<div id="root"></div>';
for (const marker of [TITLE, ROOT]) {
  if (!template.includes(marker)) {
    throw new Error(`prerender: ${marker} missing from the built index.html`);
  }
}

// The font subsets of the texts every page shows (Russian and Latin letters), fetched while the
// document is parsed rather than when text first needs them: otherwise the first screen is painted
// in a fallback face and painted again a moment later when the font arrives.
const PRELOADED_FONT_SUBSETS = ['latin', 'cyrillic'];
const assetFiles = readdirSync(join(outDir, 'assets'));
const fontPreloads = PRELOADED_FONT_SUBSETS.map((subset) => {
  const file = assetFiles.find((name) =>
    new RegExp(`^inter-${subset}-wght-normal-[\\w-]+\\.woff2$`).test(name),
  );
  if (!file) {
    throw new Error(`prerender: no Inter ${subset} font file in out/assets/`);
  }
  return `<link rel="preload" href="/assets/${file}" as="font" type="font/woff2" crossorigin>`;
}).join('\n    ');
const HEAD_END = '</head>';
if (!template.includes(HEAD_END)) {
  throw new Error(`prerender: ${HEAD_END} missing from the built index.html`);
}

function escapeHtml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

for (const page of EXPORTED_PAGES) {
  const { title, markup } = renderPage(page);
  const html = template
    .replace(TITLE, () => `<title>${escapeHtml(title)}</title>`)
    .replace(HEAD_END, () => `  ${fontPreloads}\n  ${HEAD_END}`)
    .replace(ROOT, () => `<div id="root" ${VIEW_ATTRIBUTE}="loading">${markup}</div>`);
  const target = join(outDir, page.file);
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, html);
}

// The export check reads the list from here: the route table stays its only source.
writeFileSync(
  fileURLToPath(new URL('../.prerender/exported-pages.json', import.meta.url)),
  JSON.stringify(EXPORTED_PAGES.map((page) => page.file)),
);

console.log(`prerender: wrote ${EXPORTED_PAGES.length} pages to out/`);
