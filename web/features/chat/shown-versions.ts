import { createContext, useContext, useEffect } from 'react';

/** The version of each answer on screen (1-based), by message id, as the message list shows them. */
export type ShownVersions = Map<string, number>;

export const ShownVersionsContext = createContext<ShownVersions | undefined>(undefined);

/** Keeps the version `shown` of the message in the chat's record of what is on screen. */
export function useReportShownVersion(messageId: string, shown: number) {
  const versions = useContext(ShownVersionsContext);
  useEffect(() => {
    versions?.set(messageId, shown);
  }, [versions, messageId, shown]);
}
