import './loading-view.css';

/** Full-window placeholder shown until the client takes over the page. */
export function LoadingView() {
  return (
    <div className="orlune-loading-view">
      <img className="orlune-loading-view__mark" src="/desktop-splash.svg" alt="Orlune" />
      <p className="orlune-loading-view__credit">Developed by Velcor</p>
    </div>
  );
}
