import { StrictMode } from 'react';
import { createRoot, hydrateRoot } from 'react-dom/client';
import { App } from './app';
import { parseView, VIEW_ATTRIBUTE } from './routes';

const container = document.getElementById('root');
if (!container) {
  throw new Error('Orlune: the page has no #root element');
}

const tree = (
  <StrictMode>
    <App view={parseView(container.getAttribute(VIEW_ATTRIBUTE))} />
  </StrictMode>
);

// Exported pages arrive pre-rendered; the dev server serves an empty root.
if (container.hasChildNodes()) {
  hydrateRoot(container, tree);
} else {
  createRoot(container).render(tree);
}
