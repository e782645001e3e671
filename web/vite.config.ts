import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import { consoleApiOriginFor } from './lib/console-origins.ts';
import { canvasKitFiles } from './scripts/canvaskit-files.ts';
import { devRelay } from './scripts/dev-relay.ts';

// The shell serves these files under a content-security policy that only
// loads script files, so nothing may end up inline: no modulepreload
// polyfill, no data: URLs, no source maps.
export default defineConfig({
  plugins: [react(), canvasKitFiles()],
  resolve: {
    alias: { '@': fileURLToPath(new URL('.', import.meta.url)) },
  },
  server: {
    host: '127.0.0.1',
    port: 1420,
    strictPort: true,
    proxy: devRelay(consoleApiOriginFor(process.env.VITE_ORLUNE_PROFILE)),
  },
  build: {
    outDir: 'out',
    emptyOutDir: true,
    assetsDir: 'assets',
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    sourcemap: false,
    cssCodeSplit: false,
  },
  test: {
    environment: 'node',
    include: ['{app,features,components,lib,scripts}/**/*.test.{ts,tsx}'],
    // A hang guard, not a speed check: whole-page renders in jsdom take seconds on a busy machine.
    testTimeout: 20_000,
    setupFiles: ['./lib/testing/test-setup.ts'],
  },
});
