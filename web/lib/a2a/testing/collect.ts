// Reads a chat transport's reply stream to its end, for tests that look at every chunk of a reply.
import type { UIMessageChunk } from 'ai';

/** Every chunk of the stream in order (none without a stream); `onChunk` sees each as it comes. */
export async function collect(
  stream: ReadableStream<UIMessageChunk> | null,
  onChunk: (chunk: UIMessageChunk) => void = () => undefined,
): Promise<UIMessageChunk[]> {
  const chunks: UIMessageChunk[] = [];
  if (!stream) return chunks;
  const reader = stream.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return chunks;
    chunks.push(value);
    onChunk(value);
  }
}
