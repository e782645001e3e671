import { createContext, useContext, type Context } from 'react';

/**
 * A context that has no meaningful value outside its provider. Returns the context
 * (for the provider, and for readers that tolerate its absence) and a hook that
 * fails with "<hook> must be used within <provider>" when no provider is around.
 */
export function createRequiredContext<T>(
  hookName: string,
  providerName: string,
): readonly [Context<T | null>, () => T] {
  const RequiredContext = createContext<T | null>(null);
  RequiredContext.displayName = providerName;
  const useRequiredContext = (): T => {
    const value = useContext(RequiredContext);
    if (value === null) {
      throw new Error(`${hookName} must be used within ${providerName}`);
    }
    return value;
  };
  return [RequiredContext, useRequiredContext];
}
