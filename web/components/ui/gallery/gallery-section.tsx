import type { ReactNode } from 'react';
import { Stack } from '../stack';
import { Text } from '../text';

/** A titled block of the gallery. */
export function GallerySection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Stack as="section" gap={12}>
      <Text variant="headline" role="label" bold as="h2">
        {title}
      </Text>
      {children}
    </Stack>
  );
}

export function Row({ children, wrap = true }: { children: ReactNode; wrap?: boolean }) {
  return (
    <div
      style={{ display: 'flex', flexWrap: wrap ? 'wrap' : 'nowrap', alignItems: 'center', gap: 12 }}
    >
      {children}
    </div>
  );
}

/** A picture for samples, drawn inline so the gallery needs no files. */
export function samplePicture(hue: number): string {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120"><defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="hsl(${hue},80%,65%)"/><stop offset="1" stop-color="hsl(${hue + 60},70%,45%)"/></linearGradient></defs><rect width="120" height="120" fill="url(#g)"/><circle cx="60" cy="52" r="22" fill="rgba(255,255,255,0.7)"/></svg>`;
  return `data:image/svg+xml,${encodeURIComponent(svg)}`;
}
