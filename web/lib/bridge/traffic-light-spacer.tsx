import { useOsType } from './use-os-type';

const SPACER_STYLE = { width: 64, height: 20, flexShrink: 0 } as const;

/**
 * Keeps the start of a header row clear of the system's window buttons on
 * macOS. Callers hide it outside the shell and in full screen.
 */
export function TrafficLightSpacer({ hidden = false }: { hidden?: boolean }) {
  const osType = useOsType();
  if (hidden || osType !== 'macos') {
    return null;
  }
  return <div aria-hidden="true" data-traffic-light-spacer="" style={SPACER_STYLE} />;
}
