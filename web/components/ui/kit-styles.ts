import { sunRayKeyframes } from './sun-loader-opacity';

/** Element ids of the style rules the kit adds to the document. */
export const KIT_STYLE_IDS = {
  scrollbars: 'orlune-kit-scrollbars',
  keyframes: 'orlune-kit-keyframes',
} as const;

export const SCROLL_AREA_CLASS = 'orlune-scroll-area';

const SCROLLBARS = `
.${SCROLL_AREA_CLASS}::-webkit-scrollbar { width: 6px; height: 6px; background: transparent; }
.${SCROLL_AREA_CLASS}::-webkit-scrollbar-track { background: transparent; }
.${SCROLL_AREA_CLASS}::-webkit-scrollbar-corner { background: transparent; }
.${SCROLL_AREA_CLASS}::-webkit-scrollbar-thumb { border-radius: 4px; background: transparent; }
.${SCROLL_AREA_CLASS}[data-bars-visible='true'][data-theme='light']::-webkit-scrollbar-thumb { background: rgba(0, 0, 0, 0.2); }
.${SCROLL_AREA_CLASS}[data-bars-visible='true'][data-theme='light']::-webkit-scrollbar-thumb:hover { background: rgba(0, 0, 0, 0.32); }
.${SCROLL_AREA_CLASS}[data-bars-visible='true'][data-theme='dark']::-webkit-scrollbar-thumb { background: rgba(255, 255, 255, 0.28); }
.${SCROLL_AREA_CLASS}[data-bars-visible='true'][data-theme='dark']::-webkit-scrollbar-thumb:hover { background: rgba(255, 255, 255, 0.4); }
.orlune-kit-field:focus-visible { outline-offset: -2px; border-radius: 6px; }
.orlune-kit-field::placeholder { color: var(--orlune-placeholder); opacity: 1; }
.orlune-kit-field::selection { background: var(--orlune-selection); }
.orlune-kit-field::-webkit-search-cancel-button, .orlune-kit-field::-webkit-search-decoration { -webkit-appearance: none; appearance: none; display: none; }
`;

const KEYFRAMES = `
@keyframes orlune-shimmer { from { transform: translateX(-100%); } to { transform: translateX(${Math.ceil(100 / 0.55)}%); } }
@keyframes orlune-sun-ray { ${sunRayKeyframes()} }
@keyframes orlune-spin { to { transform: rotate(360deg); } }
@keyframes orlune-row-in { from { opacity: 0; transform: translateY(-6px); } to { opacity: 1; transform: none; } }
@keyframes orlune-row-out { from { opacity: 1; transform: none; } to { opacity: 0; transform: translateY(-6px); } }
`;

/** Adds a style element with the given id once; later calls with the same id do nothing. */
export function ensureStyle(id: string, css: string): void {
  if (typeof document === 'undefined' || document.getElementById(id)) {
    return;
  }
  const element = document.createElement('style');
  element.id = id;
  element.textContent = css;
  document.head.appendChild(element);
}

/** The scroll-bar rules and the keyframes of the kit, added to the document once. */
export function ensureKitStyles(): void {
  ensureStyle(KIT_STYLE_IDS.scrollbars, SCROLLBARS);
  ensureStyle(KIT_STYLE_IDS.keyframes, KEYFRAMES);
}
