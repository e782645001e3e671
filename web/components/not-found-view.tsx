import { useEffect } from 'react';
import './not-found-view.css';

export const NOT_FOUND_TITLE = '404: This page could not be found.';

/** Shown for any address the client does not know. */
export function NotFoundView() {
  useEffect(() => {
    document.title = NOT_FOUND_TITLE;
  }, []);

  return (
    <div className="orlune-not-found">
      <div className="orlune-not-found__row">
        <h1 className="orlune-not-found__code">404</h1>
        <h2 className="orlune-not-found__message">This page could not be found.</h2>
      </div>
    </div>
  );
}
