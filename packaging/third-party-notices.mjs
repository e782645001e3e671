// Writes the notices of the npm packages the web client is built from (the runtime dependencies
// in web/package-lock.json), with each package's licence text, for the package's documentation.
// Usage: node third-party-notices.mjs <web dir> <output file>
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [webDir, output] = process.argv.slice(2);
if (!webDir || !output) {
  console.error('usage: third-party-notices.mjs <web dir> <output file>');
  process.exit(2);
}

const lock = JSON.parse(readFileSync(join(webDir, 'package-lock.json'), 'utf8'));
const LICENCE_FILE = /^(licen[cs]e|copying|notice)(\.(md|txt))?$/i;

function licenceTexts(dir) {
  let names;
  try {
    names = readdirSync(dir);
  } catch {
    return [];
  }
  return names
    .filter((name) => LICENCE_FILE.test(name))
    .sort()
    .map((name) => readFileSync(join(dir, name), 'utf8').trim());
}

const sections = [];
const missing = [];
for (const [path, entry] of Object.entries(lock.packages ?? {})) {
  if (path === '' || entry.dev || entry.devOptional) continue;
  const name = path.slice(path.lastIndexOf('node_modules/') + 'node_modules/'.length);
  const texts = licenceTexts(join(webDir, path));
  if (texts.length === 0) missing.push(name);
  sections.push(
    [`${name} ${entry.version}`, `License: ${entry.license ?? 'not declared'}`, ...texts].join('\n\n'),
  );
}

const rule = `\n\n${'-'.repeat(78)}\n\n`;
const header =
  'The web client embedded in orlune is built with these packages; each is listed with its\n' +
  'version, its declared licence and the licence text it ships.';
writeFileSync(output, header + rule + sections.join(rule) + '\n');
if (missing.length > 0) {
  console.error(`third-party notices: no licence file shipped by ${missing.join(', ')}`);
}
