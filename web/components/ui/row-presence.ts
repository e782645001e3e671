import { Children, isValidElement, useEffect, useState, type ReactNode } from 'react';

export const ROW_ENTER_MS = 200;
export const ROW_ENTER_STAGGER_MS = 50;
export const ROW_LEAVE_MS = 100;

export interface PresentRow {
  key: string;
  node: ReactNode;
  /** CSS animation of the row: a staggered fade in when it appeared, a fade out while it leaves. */
  animation: string;
  leaving: boolean;
}

interface Row {
  key: string;
  node: ReactNode;
}

/** What the group remembers between renders. */
export interface Presence {
  rows: Row[];
  /** The entrance of each shown row, fixed when it first appeared so that it plays only once. */
  entrances: ReadonlyMap<string, string>;
  /** Rows gone from the list, with the place they stood in, while they fade out. */
  leaving: (Row & { index: number })[];
}

export const NO_ROWS: Presence = { rows: [], entrances: new Map(), leaving: [] };

function keyOf(row: ReactNode, index: number): string {
  return isValidElement(row) && row.key !== null ? String(row.key) : `#${index}`;
}

const sameKeys = (a: readonly Row[], b: readonly Row[]) =>
  a.length === b.length && a.every((row, index) => row.key === b[index]?.key);

/** The memory after the list changed to `rows`: new rows get their staggered entrance, gone ones leave. */
export function advancePresence(before: Presence, rows: Row[]): Presence {
  const now = new Set(rows.map((row) => row.key));
  const entrances = new Map<string, string>();
  let batch = 0;
  for (const row of rows) {
    const known = before.entrances.get(row.key);
    if (known !== undefined) {
      entrances.set(row.key, known);
    } else {
      entrances.set(
        row.key,
        `orlune-row-in ${ROW_ENTER_MS}ms ${batch * ROW_ENTER_STAGGER_MS}ms both`,
      );
      batch += 1;
    }
  }
  const gone = before.rows
    .map((row, index) => ({ ...row, index }))
    .filter((row) => !now.has(row.key));
  const goneKeys = new Set(gone.map((row) => row.key));
  const leaving = [
    ...before.leaving.filter((row) => !now.has(row.key) && !goneKeys.has(row.key)),
    ...gone,
  ];
  return { rows, entrances, leaving };
}

/** The rows to draw, in order, with the leaving ones still in their places. */
export function presentRows(presence: Presence, rows: Row[]): PresentRow[] {
  const shown: PresentRow[] = rows.map((row) => ({
    ...row,
    animation: presence.entrances.get(row.key) ?? '',
    leaving: false,
  }));
  const now = new Set(rows.map((row) => row.key));
  for (const row of presence.leaving) {
    if (!now.has(row.key)) {
      shown.splice(Math.min(row.index, shown.length), 0, {
        key: row.key,
        node: row.node,
        animation: `orlune-row-out ${ROW_LEAVE_MS}ms both`,
        leaving: true,
      });
    }
  }
  return shown;
}

/**
 * Each row that appears fades in from above (each one of a batch 50 ms after the one before);
 * a row that goes away stays in its place for 100 ms while it fades out upwards.
 */
export function useRowPresence(children: ReactNode): PresentRow[] {
  const rows = Children.toArray(children).map((node, index) => ({ key: keyOf(node, index), node }));
  const [presence, setPresence] = useState<Presence>(NO_ROWS);
  let current = presence;
  if (!sameKeys(presence.rows, rows)) {
    // Remembered during render, so the first frame of a change already shows its motion.
    current = advancePresence(presence, rows);
    setPresence(current);
  }

  const { leaving } = current;
  useEffect(() => {
    if (leaving.length === 0) {
      return undefined;
    }
    const keys = new Set(leaving.map((row) => row.key));
    const timer = setTimeout(
      () =>
        setPresence((before) => ({
          ...before,
          leaving: before.leaving.filter((row) => !keys.has(row.key)),
        })),
      ROW_LEAVE_MS,
    );
    return () => clearTimeout(timer);
  }, [leaving]);

  return presentRows(current, rows);
}
