import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const ROOT = join(import.meta.dirname, '..');
// Names that read the same in every language.
const BRAND_NAMES = new Set(['Orlune']);
const TEXT_PROPS = new Set(['aria-label', 'alt', 'title', 'placeholder', 'label', 'heading']);

function screenFiles(directory: string): string[] {
  return readdirSync(directory).flatMap((name) => {
    const path = join(directory, name);
    if (statSync(path).isDirectory()) {
      return ['gallery', 'testing', 'node_modules'].includes(name) ? [] : screenFiles(path);
    }
    return path.endsWith('.tsx') && !path.includes('.test.') ? [path] : [];
  });
}

/** Words written straight into the markup of a screen instead of coming from the translations. */
function literalTexts(path: string): string[] {
  const source = ts.createSourceFile(
    path,
    readFileSync(path, 'utf8'),
    ts.ScriptTarget.Latest,
    true,
  );
  const found: string[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isJsxText(node) && /\p{L}{2,}/u.test(node.text) && !BRAND_NAMES.has(node.text.trim())) {
      found.push(node.text.trim());
    }
    if (ts.isJsxAttribute(node) && TEXT_PROPS.has(node.name.getText()) && node.initializer) {
      const value = node.initializer;
      const literal = ts.isStringLiteral(value)
        ? value
        : ts.isJsxExpression(value) && value.expression && ts.isStringLiteralLike(value.expression)
          ? value.expression
          : undefined;
      if (literal && /\p{L}/u.test(literal.text) && !BRAND_NAMES.has(literal.text)) {
        found.push(`${node.name.getText()}="${literal.text}"`);
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found.map((text) => `${relative(ROOT, path)}: ${text}`);
}

describe('texts of the screens', () => {
  it('come from the translations, in neither language written into the markup', () => {
    const files = ['app', 'features', 'components'].flatMap((area) =>
      screenFiles(join(ROOT, area)),
    );
    expect(files.length).toBeGreaterThan(50);
    expect(files.flatMap(literalTexts)).toEqual([]);
  });
});
