// The script a page needs before it can run: the entry of web/out/index.html with every chunk it
// imports statically (and every chunk those import), which the engine fetches and compiles before
// the entry's first line runs. Chunks fetched with import() are left out: they arrive later.
//
//   node bench/initial-script.mjs [out-dir]     (web/out by default)
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const out = resolve(process.argv[2] ?? "web/out");
const html = readFileSync(join(out, "index.html"), "utf8");
const entries = [
  ...html.matchAll(/<script\b[^>]*\bsrc="(\/[^"]+\.js)"/g),
  ...html.matchAll(
    /<link\b[^>]*\brel="modulepreload"[^>]*\bhref="(\/[^"]+\.js)"/g,
  ),
].map(([, src]) => join(out, src));
if (entries.length === 0) {
  throw new Error(`no script in ${join(out, "index.html")}`);
}

// Static imports of a built chunk: `import ... from "./x.js"`, `export ... from "./x.js"` and
// `import "./x.js"`; `import("./x.js")` has a parenthesis and is not matched.
const STATIC_IMPORT = /(?:\bfrom|\bimport)\s*["'](\.{1,2}\/[^"']+\.js)["']/g;

/** The files `starts` import statically, themselves included, leaving out those in `known`. */
function staticClosure(starts, known = new Set()) {
  const closure = new Set();
  const queue = [...starts];
  while (queue.length > 0) {
    const file = queue.shift();
    if (closure.has(file) || known.has(file)) continue;
    closure.add(file);
    for (const [, specifier] of readFileSync(file, "utf8").matchAll(STATIC_IMPORT)) {
      queue.push(resolve(dirname(file), specifier));
    }
  }
  return closure;
}

function size(files) {
  let bytes = 0;
  let gzipped = 0;
  for (const file of files) {
    const text = readFileSync(file);
    bytes += text.length;
    gzipped += gzipSync(text, { level: 9 }).length;
  }
  return { bytes, gzipped };
}

const closure = staticClosure(entries);
const initial = size(closure);
const entry = relative(out, entries[0]);
console.log(
  `initial script (${entry} and its static imports, ${closure.size} files): ${initial.bytes} bytes, ${initial.gzipped} gzipped`,
);

// A signed-in start then fetches the frame (main layout with the sidebar) and the catalogue: what
// they need beyond the first script. The chat's engine (agent protocol client, chat library,
// schemas) belongs to the chat screen, not here.
const assets = join(out, "assets");
const chunk = (name) => {
  const file = readdirSync(assets).find((f) => f.startsWith(`${name}-`) && f.endsWith(".js"));
  if (!file) throw new Error(`no ${name} chunk in ${assets}`);
  return join(assets, file);
};
const frame = staticClosure([chunk("main-layout"), chunk("catalogue-screen")], closure);
const signedIn = size(frame);
console.log(
  `signed-in frame and catalogue beyond it (${frame.size} files): ${signedIn.bytes} bytes, ${signedIn.gzipped} gzipped`,
);
