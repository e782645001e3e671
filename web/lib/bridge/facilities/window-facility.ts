import { invoke, listen } from '../core';

// Every operation addresses the window of the calling page.

export interface WindowSize {
  width: number;
  height: number;
}

export async function isFullscreen(): Promise<boolean> {
  return (await invoke('window.is_fullscreen')) === true;
}

export async function isMaximized(): Promise<boolean> {
  return (await invoke('window.is_maximized')) === true;
}

export async function unmaximize(): Promise<void> {
  await invoke('window.unmaximize');
}

/** Physical pixels. */
export function innerSize(): Promise<WindowSize> {
  return invoke('window.inner_size');
}

export function scaleFactor(): Promise<number> {
  return invoke('window.scale_factor');
}

/** Logical pixels. */
export async function setSize(size: WindowSize): Promise<void> {
  await invoke('window.set_size', { value: { width: size.width, height: size.height } });
}

export function onResized(handler: (size: WindowSize) => void): Promise<() => void> {
  return listen<WindowSize>('window://resized', handler);
}
