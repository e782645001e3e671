import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import importX from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Imports run one way: app → features → components, lib. A feature reaches another only
// through that feature's index.ts, and lib/ holds engines that never import a screen.
const AREAS = ['auth', 'agents', 'mcp', 'chat', 'settings', 'sidebar'];

const layerZones = [
  {
    target: './lib',
    from: ['./app', './features', './components'],
    message: 'lib/ holds UI-free engines: it never imports app/, features/ or components/.',
  },
  {
    target: './components',
    from: ['./app', './features'],
    message: 'components/ is shared by every area: it never imports app/ or features/.',
  },
  {
    target: './features',
    from: './app',
    message: 'features/ never imports app/: the app mounts the features, not the other way.',
  },
  ...AREAS.map((area) => ({
    target: `./features/${area}`,
    from: './features',
    except: [
      `./${area}`,
      ...AREAS.filter((other) => other !== area).map((other) => `./${other}/index.ts`),
    ],
    message: 'A feature reaches another only through its index.ts.',
  })),
];

export default defineConfig(
  { ignores: ['node_modules/', 'out/', '.prerender/', '.bench/'] },
  js.configs.recommended,
  tseslint.configs.strict,
  reactHooks.configs.flat.recommended,
  {
    files: ['app/**', 'features/**', 'components/**', 'lib/**'],
    languageOptions: { globals: globals.browser },
    plugins: { 'import-x': importX },
    settings: {
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: './tsconfig.json' })],
      // The modules the import rules follow: without these, only .js files are read.
      'import-x/extensions': ['.ts', '.tsx'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
    },
    rules: {
      'import-x/no-restricted-paths': [
        'error',
        { basePath: import.meta.dirname, zones: layerZones },
      ],
      // Areas depend one way: two features (or two modules) that import each other are one
      // tangle. Type-only imports count too, since they tie the modules' shapes together.
      'import-x/no-cycle': ['error', { ignoreExternal: true }],
    },
  },
  {
    files: ['scripts/**', '*.config.{js,ts}'],
    languageOptions: { globals: globals.node },
  },
  {
    // Node drives the browser; the callbacks handed to the page run in it.
    files: ['browser-tests/**'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
