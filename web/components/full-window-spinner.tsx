import { resolveTokens } from '@/lib/theme';
import './full-window-spinner.css';

const BRAND = resolveTokens('light').accents.brand;

/** Shown while the code of a screen is still arriving. */
export function FullWindowSpinner() {
  return (
    <div className="orlune-full-window-spinner" role="progressbar" aria-busy="true">
      <span className="orlune-full-window-spinner__ring" style={{ borderTopColor: BRAND }} />
    </div>
  );
}
