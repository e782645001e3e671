import { hostOs, invoke } from '../core';

export async function osType(): Promise<string> {
  const known = hostOs().osType;
  return typeof known === 'string' ? known : String(await invoke('os.os_type'));
}
