import type { CSSProperties } from 'react';

export interface ThumbnailProps {
  src: string;
  alt?: string | undefined;
  /** Edge length in px. */
  size: number;
  radius?: number | undefined;
  style?: CSSProperties | undefined;
}

/** A square picture cropped to fill. */
export function Thumbnail({ src, alt = '', size, radius = 10, style }: ThumbnailProps) {
  return (
    <img
      src={src}
      alt={alt}
      width={size}
      height={size}
      style={{
        width: size,
        height: size,
        objectFit: 'cover',
        borderRadius: radius,
        display: 'block',
        flexShrink: 0,
        ...style,
      }}
    />
  );
}
