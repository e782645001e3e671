import { isInsideShell } from './core';
import { loadFacility, type Facility } from './facilities';
import type { WindowSize } from './facilities/window-facility';

export type { WindowSize } from './facilities/window-facility';

type WindowFacility = Facility<'window'>;

// Outside the shell, or when the shell refuses, window operations are skipped.
async function withWindow<T>(
  operation: (facility: WindowFacility) => Promise<T>,
): Promise<T | undefined> {
  if (!isInsideShell()) {
    return undefined;
  }
  try {
    return await operation(await loadFacility('window'));
  } catch {
    return undefined;
  }
}

export async function isWindowFullscreen(): Promise<boolean> {
  return (await withWindow((w) => w.isFullscreen())) ?? false;
}

export function isWindowMaximized(): Promise<boolean | undefined> {
  return withWindow((w) => w.isMaximized());
}

export function unmaximizeWindow(): Promise<void> {
  return withWindow((w) => w.unmaximize());
}

/** Physical pixels. */
export function windowInnerSize(): Promise<WindowSize | undefined> {
  return withWindow((w) => w.innerSize());
}

export function windowScaleFactor(): Promise<number | undefined> {
  return withWindow((w) => w.scaleFactor());
}

/** Logical pixels. */
export function setWindowSize(size: WindowSize): Promise<void> {
  return withWindow((w) => w.setSize(size));
}

/** Subscribes to the window's own resized notification; resolves the unsubscribe function. */
export async function onWindowResized(handler: (size: WindowSize) => void): Promise<() => void> {
  return (await withWindow((w) => w.onResized(handler))) ?? (() => {});
}
