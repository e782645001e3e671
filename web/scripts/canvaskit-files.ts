// Ships the drawing engine's loader and wasm module as plain files at the
// address the page loads them from, instead of bundling them.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Plugin } from 'vite';

const PUBLIC_DIR = 'canvaskit-wasm/bin/full';
const FILES: Readonly<Record<string, string>> = {
  'canvaskit.js': 'text/javascript',
  'canvaskit.wasm': 'application/wasm',
};

const require = createRequire(import.meta.url);

function source(file: string): Buffer {
  return readFileSync(require.resolve(`canvaskit-wasm/bin/full/${file}`));
}

export function canvasKitFiles(): Plugin {
  return {
    name: 'orlune:canvaskit-files',
    apply: (_config, env) => env.command === 'serve' || !env.isSsrBuild,
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const file = request.url?.startsWith(`/${PUBLIC_DIR}/`)
          ? request.url.slice(PUBLIC_DIR.length + 2).split('?')[0]
          : undefined;
        const type = file === undefined ? undefined : FILES[file];
        if (file === undefined || type === undefined) {
          next();
          return;
        }
        response.setHeader('Content-Type', type);
        response.end(source(file));
      });
    },
    generateBundle() {
      for (const file of Object.keys(FILES)) {
        this.emitFile({ type: 'asset', fileName: `${PUBLIC_DIR}/${file}`, source: source(file) });
      }
    },
  };
}
