import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { canvasKitFiles } from './scripts/canvaskit-files.ts';

// The shell serves these files under a content-security policy that only
// loads script files, so nothing may end up inline: no modulepreload
// polyfill, no data: URLs, no source maps.
export default defineConfig({
  plugins: [react(), canvasKitFiles()],
  server: {
    host: '127.0.0.1',
    port: 1420,
    strictPort: true,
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
    include: ['app/**/*.test.{ts,tsx}', 'components/**/*.test.{ts,tsx}', 'lib/**/*.test.{ts,tsx}'],
  },
});
