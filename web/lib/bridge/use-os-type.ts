import { useEffect, useState } from 'react';
import { hostOs, isInsideShell } from './core';
import { loadFacility } from './facilities';

function knownOsType(): string | undefined {
  const { osType } = hostOs();
  return typeof osType === 'string' ? osType : undefined;
}

/** The operating-system type reported by the shell ("linux", "macos", ...); undefined elsewhere. */
export function useOsType(): string | undefined {
  const [osType, setOsType] = useState(knownOsType);

  useEffect(() => {
    if (osType !== undefined || !isInsideShell()) {
      return;
    }
    let active = true;
    loadFacility('os')
      .then((os) => os.osType())
      .then((value) => active && setOsType(value))
      .catch(() => {});
    return () => {
      active = false;
    };
  }, [osType]);

  return osType;
}
