import { createIdGenerator } from 'ai';

/** Fresh 21-character ids for messages, text and reasoning blocks. */
export const freshId = createIdGenerator({ size: 21 });
