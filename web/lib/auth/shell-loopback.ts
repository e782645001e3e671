// The shell's loopback listener as the sign-in sees it: two bridge commands and two events.
import { invoke, listen } from '../bridge';
import type { LoopbackListener } from './loopback-redirect';

export function shellLoopbackListener(): LoopbackListener {
  return {
    listen: (event, handler) => listen<unknown>(event, handler),
    begin: async (redirectUri) => {
      await invoke('oauth_begin_loopback', { redirectUri });
    },
    cancel: async (redirectUri) => {
      await invoke('oauth_cancel_loopback', { redirectUri });
    },
  };
}
