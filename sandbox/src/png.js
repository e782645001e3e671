// Small PNG pictures drawn in code: the six agent category pictures of the media host and the
// demo user's avatar. Truecolour with alpha, one zlib stream, no external files.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/** Encodes RGBA pixels (width × height × 4 bytes, rows top to bottom) as a PNG file. */
export function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0; // filter: none
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Each category: two gradient colours and a simple glyph drawn as a predicate over (x, y) in 0..1.
const CATEGORIES = {
  business: { from: [255, 176, 59], to: [240, 98, 50], glyph: (x, y) => y > 0.38 && y < 0.74 && x > 0.24 && x < 0.76 || (y > 0.27 && y < 0.4 && x > 0.4 && x < 0.6) },
  chat: { from: [94, 156, 255], to: [120, 92, 246], glyph: (x, y) => ((x - 0.5) / 0.3) ** 2 + ((y - 0.46) / 0.22) ** 2 < 1 || (x > 0.3 && x < 0.42 && y > 0.6 && y < 0.78 && y - 0.6 < (0.42 - x) * 1.5) },
  data: { from: [58, 200, 170], to: [28, 132, 200], glyph: (x, y) => (x > 0.24 && x < 0.34 && y > 0.5 && y < 0.76) || (x > 0.45 && x < 0.55 && y > 0.3 && y < 0.76) || (x > 0.66 && x < 0.76 && y > 0.42 && y < 0.76) },
  development: { from: [140, 110, 255], to: [70, 60, 180], glyph: (x, y) => (x > 0.24 && x < 0.46 && Math.abs(Math.abs(y - 0.5) - (x - 0.25)) < 0.05) || (x > 0.54 && x < 0.76 && Math.abs(Math.abs(y - 0.5) - (0.75 - x)) < 0.05) },
  infrastructure: { from: [120, 132, 150], to: [52, 64, 84], glyph: (x, y) => x > 0.25 && x < 0.75 && ((y > 0.26 && y < 0.44) || (y > 0.56 && y < 0.74)) && !(x > 0.62 && x < 0.68) },
  integrations: { from: [255, 120, 170], to: [200, 60, 120], glyph: (x, y) => { const r1 = Math.hypot(x - 0.4, y - 0.5); const r2 = Math.hypot(x - 0.6, y - 0.5); return (r1 > 0.13 && r1 < 0.2) || (r2 > 0.13 && r2 < 0.2); } },
};

export const CATEGORY_NAMES = Object.keys(CATEGORIES);

function drawPicture(size, { from, to, glyph }, round) {
  const px = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const u = (x + 0.5) / size;
      const v = (y + 0.5) / size;
      const t = (u + v) / 2;
      const i = (y * size + x) * 4;
      const inside = round ? Math.hypot(u - 0.5, v - 0.5) <= 0.5 : true;
      const mark = glyph(u, v);
      for (let c = 0; c < 3; c++) px[i + c] = mark ? 255 : Math.round(from[c] + (to[c] - from[c]) * t);
      px[i + 3] = inside ? 255 : 0;
    }
  }
  return encodePng(size, size, px);
}

const cache = new Map();

/** The PNG of a category picture, or undefined for an unknown category. */
export function categoryPicture(name) {
  if (!Object.hasOwn(CATEGORIES, name)) return undefined;
  if (!cache.has(name)) cache.set(name, drawPicture(128, CATEGORIES[name], false));
  return cache.get(name);
}

/** The demo user's round avatar. */
export function avatarPicture() {
  if (!cache.has('@avatar')) {
    const head = (x, y) => Math.hypot(x - 0.5, y - 0.38) < 0.16 || (y > 0.62 && Math.hypot(x - 0.5, y - 0.95) < 0.34);
    cache.set('@avatar', drawPicture(96, { from: [255, 196, 120], to: [226, 120, 90], glyph: head }, true));
  }
  return cache.get('@avatar');
}
