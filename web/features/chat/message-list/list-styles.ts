import { ensureStyle } from '@/components/ui/kit-styles';

const STYLE_ID = 'orlune-message-list';

/** The list's own animations: the thinking shimmer sweeping over its label and the message fade-in. */
const CSS = `
@keyframes orlune-text-shimmer { from { background-position: 100% 0; } to { background-position: -100% 0; } }
@keyframes orlune-message-in { from { opacity: 0; } to { opacity: 1; } }
.orlune-thinking-shimmer {
  background-image: linear-gradient(90deg, #8e8e93 0%, #8e8e93 35%, #ffffff 50%, #8e8e93 65%, #8e8e93 100%);
  background-size: 200% 100%;
  -webkit-background-clip: text;
  background-clip: text;
  color: transparent;
  animation: orlune-text-shimmer 2.3s linear infinite;
}
.orlune-message { animation: orlune-message-in 0.4s ease-out both; }
@media (prefers-reduced-motion: reduce) {
  .orlune-message { animation: none; }
}
@media (max-width: 600px) {
  .orlune-message > :first-child { max-width: 90%; }
}
`;

export function ensureListStyles(): void {
  ensureStyle(STYLE_ID, CSS);
}
