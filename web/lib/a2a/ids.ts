const ALPHABET = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
const SIZE = 21;
// The largest multiple of the alphabet's length a byte reaches: bytes above it are drawn again,
// so every character is equally likely.
const FAIR_LIMIT = 256 - (256 % ALPHABET.length);

/** A fresh 21-character id (letters and digits) for chats, messages, text and reasoning blocks. */
export function freshId(): string {
  let id = '';
  const bytes = new Uint8Array(SIZE * 2);
  while (id.length < SIZE) {
    crypto.getRandomValues(bytes);
    for (const byte of bytes) {
      if (byte < FAIR_LIMIT) id += ALPHABET[byte % ALPHABET.length];
      if (id.length === SIZE) break;
    }
  }
  return id;
}
