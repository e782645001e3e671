// A measure of the work a reader does on text, counted rather than timed: while `run` runs, every
// call of a String method whose cost grows with the string (searching, cutting, comparing,
// trimming) counts the length of the string it works on, and every regular expression match the
// length of the text it reads. A reader that is linear in its input touches each character a few
// times; one that re-reads earlier text on every new piece touches it once per piece.
export interface StringWork {
  /** Metered calls. */
  calls: number;
  /** Characters of the strings those calls worked on, summed. */
  characters: number;
  /** The longest string any of them worked on. */
  longest: number;
}

const STRING_METHODS = [
  'indexOf',
  'lastIndexOf',
  'includes',
  'startsWith',
  'endsWith',
  'slice',
  'substring',
  'trim',
  'trimStart',
  'trimEnd',
  'replace',
  'split',
] as const;
const REGEXP_METHODS = ['test', 'exec'] as const;

type Method = (this: unknown, ...args: unknown[]) => unknown;

export async function measureStringWork(run: () => Promise<unknown>): Promise<StringWork> {
  const work: StringWork = { calls: 0, characters: 0, longest: 0 };
  const count = (text: unknown) => {
    const length = typeof text === 'string' ? text.length : 0;
    work.calls++;
    work.characters += length;
    work.longest = Math.max(work.longest, length);
  };
  const restore: (() => void)[] = [];
  const meter = (
    prototype: object,
    name: string,
    measured: (self: unknown, args: unknown[]) => unknown,
  ) => {
    const target = prototype as Record<string, Method>;
    const original = target[name] as Method;
    target[name] = function metered(this: unknown, ...args: unknown[]) {
      count(measured(this, args));
      return original.apply(this, args);
    };
    restore.push(() => {
      target[name] = original;
    });
  };
  for (const name of STRING_METHODS) meter(String.prototype, name, (self) => self);
  for (const name of REGEXP_METHODS) meter(RegExp.prototype, name, (_self, args) => args[0]);
  try {
    await run();
  } finally {
    for (const undo of restore) undo();
  }
  return work;
}
