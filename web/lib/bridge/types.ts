/** The object the desktop shell injects into every page it serves. */
export interface OrluneBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __ORLUNE__?: OrluneBridge;
    /** Facts about the host operating system, set by the shell. */
    __ORLUNE_OS__?: Record<string, string>;
  }
}
