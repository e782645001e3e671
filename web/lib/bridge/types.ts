/** The object the desktop shell injects into every page it serves. */
export interface OrluneBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

/** Facts about the host operating system, published by the shell. */
export interface OsFacts {
  readonly platform?: string;
  readonly osType?: string;
  readonly [fact: string]: unknown;
}

declare global {
  interface Window {
    __ORLUNE__?: OrluneBridge;
    __ORLUNE_OS__?: OsFacts;
  }
}
