// The shell commands the client calls: each name with the argument object it takes and the
// JSON it answers. `invoke` accepts only these, so a misspelt command or a wrong argument
// shape fails the type check. The names are the ones the permission table grants.

type NoArguments = Record<string, never>;

/** What `http.fetch_send` answers once the response head has arrived. */
export interface SentResponse {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  /** The body's resource id, read with `http.fetch_read_body`. */
  rid: number;
}

export interface DialogAskArguments {
  message: string;
  title: string;
  kind: 'info' | 'warning';
  okLabel: string;
  cancelLabel: string;
}

export interface ShellCommandMap {
  app_ready: { args: NoArguments; answer: null };
  haptic_feedback: { args: NoArguments; answer: null };
  read_file_base64: { args: { path: string }; answer: string };
  /**
   * Keeps the bytes of a file the user dropped or pasted under a fresh name of the shell's own;
   * answers its path, readable from then on like a picked file's.
   */
  store_dropped_file: { args: { name: string; base64: string }; answer: string };
  /** Starts the one-shot loopback listener for this redirect URI; its result arrives as an event. */
  oauth_begin_loopback: { args: { redirectUri: string }; answer: null };
  /**
   * Stops the listener waiting on this redirect URI's port; answers once its port is free:
   * true when one was waiting.
   */
  oauth_cancel_loopback: { args: { redirectUri: string }; answer: boolean };
  /** Shows a desktop notification whose click brings the window back on `route`. */
  send_notification: {
    args: { id: string; title: string; body: string; route: string };
    answer: null;
  };
  withdraw_notification: { args: { id: string }; answer: null };
  /** Writes the text to the file the user just chose in the save dialog, and to no other. */
  save_text_file: { args: { path: string; contents: string }; answer: null };

  'store.load': { args: { path: string; autoSave: boolean | number }; answer: number };
  'store.get': { args: { rid: number; key: string }; answer: unknown };
  'store.set': { args: { rid: number; key: string; value: unknown }; answer: null };
  'store.delete': { args: { rid: number; key: string }; answer: boolean };
  'store.save': { args: { rid: number }; answer: null };

  'http.fetch': {
    args: {
      method: string;
      url: string;
      headers: [string, string][];
      /** Base64, or null for no body. */
      body: string | null;
      connectTimeout: number;
      maxRedirections: number;
    };
    answer: number;
  };
  'http.fetch_send': { args: { rid: number }; answer: SentResponse };
  /** A Base64 chunk, or null at the end of the body. */
  'http.fetch_read_body': { args: { rid: number }; answer: { chunk: string | null } };
  'http.fetch_cancel': { args: { rid: number }; answer: null };
  'http.fetch_cancel_body': { args: { rid: number }; answer: null };

  'dialog.ask': { args: DialogAskArguments; answer: boolean };
  'dialog.open': {
    args: { multiple: boolean; directory: boolean };
    answer: string | string[] | null;
  };

  'dialog.save': {
    args: { title: string; defaultPath: string; filters: { name: string; extensions: string[] }[] };
    answer: string | null;
  };
  'dialog.message': { args: { message: string; title: string; kind: 'error' }; answer: null };

  'window.is_fullscreen': { args: NoArguments; answer: boolean };
  'window.is_maximized': { args: NoArguments; answer: boolean };
  'window.unmaximize': { args: NoArguments; answer: null };
  /** Physical pixels. */
  'window.inner_size': { args: NoArguments; answer: { width: number; height: number } };
  'window.scale_factor': { args: NoArguments; answer: number };
  /** Logical pixels. */
  'window.set_size': { args: { value: { width: number; height: number } }; answer: null };

  'opener.open_url': { args: { url: string }; answer: null };
  'deep_link.get_current': { args: NoArguments; answer: string[] | null };
  'os.os_type': { args: NoArguments; answer: string };
}

export type ShellCommand = keyof ShellCommandMap;
export type CommandArguments<C extends ShellCommand> = ShellCommandMap[C]['args'];
export type CommandAnswer<C extends ShellCommand> = ShellCommandMap[C]['answer'];

/** The argument list of a command: none for a command without arguments, else its object. */
export type CommandArgumentList<C extends ShellCommand> =
  CommandArguments<C> extends NoArguments ? [] : [args: CommandArguments<C>];
