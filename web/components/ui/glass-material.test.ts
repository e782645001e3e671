import { describe, expect, it } from 'vitest';
import { glassLayers } from './glass-material';

describe('glass layers', () => {
  it.each([
    ['ultraThin', 'regular', 'light', 'blur(9px) saturate(158%)', 'rgba(255, 255, 255, 0.024)'],
    ['regular', 'regular', 'light', 'blur(11px) saturate(166%)', 'rgba(255, 255, 255, 0.032)'],
    ['regular', 'clear', 'dark', 'blur(8px) saturate(146%)', 'rgba(36, 40, 50, 0.0384)'],
    ['ultraThick', 'regular', 'dark', 'blur(26px) saturate(190%)', 'rgba(36, 40, 50, 0.105)'],
    ['ultraThin', 'clear', 'light', 'blur(6px) saturate(139%)', 'rgba(255, 255, 255, 0.0149)'],
  ] as const)('%s %s in %s mode', (material, effect, mode, backdropFilter, tint) => {
    expect(glassLayers(material, effect, mode)).toMatchObject({ backdropFilter, tint });
  });
});
