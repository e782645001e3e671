// What the sidebar shows first, asked for while the signed-in frame's code is still on the way.
import { prefetchUserAgents } from '@/features/agents';
import { AGENTS_FOLDED_COUNT } from './sidebar-entries';

/** The sidebar's first agents, with their pictures; a failure is left to the sidebar. */
export function prefetchSidebar(): Promise<void> {
  return prefetchUserAgents({ limit: AGENTS_FOLDED_COUNT, offset: 0 });
}
