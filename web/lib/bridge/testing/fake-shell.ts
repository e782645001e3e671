// A stand-in for the shell's bridge in unit tests: records every call and keeps
// store files in memory, with the same answers the shell gives.
import type { OrluneBridge, OsFacts } from '../types';

export interface BridgeCall {
  cmd: string;
  args: Record<string, unknown>;
}

type Handler = (args: Record<string, unknown>, shell: FakeShell) => unknown;

export interface FakeShell {
  readonly bridge: OrluneBridge;
  readonly calls: BridgeCall[];
  /** Store files by path; values as the page wrote them. */
  readonly files: Map<string, Map<string, unknown>>;
  /** Replaces the answer of one command; a thrown error becomes a rejection. */
  answer(cmd: string, handler: Handler): void;
  /** The next call of the command rejects with this message. */
  failNext(cmd: string, message: string): void;
  emit(event: string, payload: unknown): void;
  commands(): string[];
  remove(): void;
}

export function installFakeShell(os: OsFacts = { platform: 'linux', osType: 'linux' }): FakeShell {
  const calls: BridgeCall[] = [];
  const files = new Map<string, Map<string, unknown>>();
  const paths: string[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const failures = new Map<string, string>();

  const file = (args: Record<string, unknown>) => {
    const path = paths[Number(args.rid)];
    const entries = path === undefined ? undefined : files.get(path);
    if (!entries) {
      throw new Error('store not found');
    }
    return entries;
  };

  const handlers = new Map<string, Handler>([
    [
      'store.load',
      ({ path }) => {
        const key = String(path);
        if (!files.has(key)) {
          files.set(key, new Map());
        }
        if (!paths.includes(key)) {
          paths.push(key);
        }
        return paths.indexOf(key);
      },
    ],
    ['store.get', (args) => file(args).get(String(args.key)) ?? null],
    ['store.set', (args) => void file(args).set(String(args.key), args.value)],
    ['store.delete', (args) => file(args).delete(String(args.key))],
    ['store.save', () => null],
    ['app_ready', () => null],
    ['haptic_feedback', () => null],
    // The listener starts; what reaches it is told later with `emit`.
    ['oauth_begin_loopback', () => null],
    // Whether a listener was waiting; the fake one never is unless a test says so.
    ['oauth_cancel_loopback', () => false],
    ['send_notification', () => null],
    ['withdraw_notification', () => null],
    // No file is chosen unless a test says so.
    ['dialog.save', () => null],
    ['save_text_file', () => null],
  ]);

  const bridge: OrluneBridge = {
    async invoke(cmd, args = {}) {
      calls.push({ cmd, args });
      const failure = failures.get(cmd);
      if (failure !== undefined) {
        failures.delete(cmd);
        throw new Error(failure);
      }
      const handler = handlers.get(cmd);
      if (!handler) {
        throw new Error(`Command ${cmd} not allowed by ACL`);
      }
      return handler(args, shell);
    },
    async listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
  };

  const target = globalThis as { window?: Partial<Window> };
  const createdWindow = target.window === undefined;
  if (createdWindow) {
    target.window = {};
  }
  const page = target.window as Window;
  page.__ORLUNE__ = bridge;
  page.__ORLUNE_OS__ = os;

  const shell: FakeShell = {
    bridge,
    calls,
    files,
    answer: (cmd, handler) => void handlers.set(cmd, handler),
    failNext: (cmd, message) => void failures.set(cmd, message),
    emit: (event, payload) => listeners.get(event)?.forEach((handler) => handler(payload)),
    commands: () => calls.map((call) => call.cmd),
    remove: () => {
      delete page.__ORLUNE__;
      delete page.__ORLUNE_OS__;
      if (createdWindow) {
        delete target.window;
      }
    },
  };
  return shell;
}
