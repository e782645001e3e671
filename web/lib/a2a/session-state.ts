// Per-chat A2A state, kept for the life of the page and shared by every transport of a chat.
export interface A2aSessionState {
  /** The A2A context of the chat. */
  contextId?: string | undefined;
  /** The task the next message continues (set only by a final tool approval request). */
  lastTaskId?: string | undefined;
}

const sessions = new Map<string, A2aSessionState>();

export function a2aSessionState(chatId: string): A2aSessionState {
  let state = sessions.get(chatId);
  if (!state) {
    state = {};
    sessions.set(chatId, state);
  }
  return state;
}

/** Pins the context to the chat's id when the chat exists; reports whether it is pinned. */
export function pinContext(state: A2aSessionState, initialContextId: string | undefined): boolean {
  if (initialContextId !== undefined && initialContextId.trim() !== '') {
    state.contextId = initialContextId;
    return true;
  }
  return false;
}
