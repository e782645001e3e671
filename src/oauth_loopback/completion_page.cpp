/*
 * Holds the browser's closing page for the sign-in as one string built into the program, and hands
 * out a view of it. Nothing is read from disk or assembled at run time, so there is no failure to
 * handle.
 */
#include "completion_page.h"

namespace orlune::oauth_loopback {

namespace {

// Styles and icon are inline and there is no script, so the page needs no second request. The icon
// draws itself by shrinking a dash offset, so each dash must be at least as long as its line: the
// circle of radius 30 is about 188.5 around and uses 189, the tick is about 35.4 long and uses 40.
// With reduced motion the animations are off, so the offset is set to 0 there; otherwise the icon
// would stay invisible. Dark mode only replaces the colour variables, so new colours belong there
// too.
constexpr std::string_view kPage = R"HTML(<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Orlune</title>
<style>
:root {
  --brand: #26d07c;
  --bg: #fcfcfd;
  --text: #141416;
  --muted: rgba(20, 20, 22, 0.55);
  --chip-bg: rgba(20, 20, 22, 0.04);
  --chip-border: rgba(20, 20, 22, 0.06);
  --mark: rgba(20, 20, 22, 0.38);
  --glow-green: rgba(38, 208, 124, 0.18);
  --glow-cyan: rgba(0, 195, 208, 0.14);
  --glow-opacity: 0.95;
  color-scheme: light dark;
}
@media (prefers-color-scheme: dark) {
  :root {
    --bg: #0e0f11;
    --text: #f5f5f7;
    --muted: rgba(245, 245, 247, 0.55);
    --chip-bg: rgba(245, 245, 247, 0.05);
    --chip-border: rgba(245, 245, 247, 0.08);
    --mark: rgba(245, 245, 247, 0.32);
    --glow-green: rgba(38, 208, 124, 0.22);
    --glow-cyan: rgba(0, 195, 208, 0.18);
    --glow-opacity: 0.7;
  }
}
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; }
body {
  display: flex;
  align-items: center;
  justify-content: center;
  background: var(--bg);
  color: var(--text);
  font-family: "Inter Variable", Inter, -apple-system, BlinkMacSystemFont, "Segoe UI", "Helvetica Neue", sans-serif;
  -webkit-user-select: none;
  user-select: none;
  overflow: hidden;
}
.backdrop {
  position: fixed;
  inset: 0;
  pointer-events: none;
  opacity: var(--glow-opacity);
  background:
    radial-gradient(circle at 22% 18%, var(--glow-green), transparent 45%),
    radial-gradient(circle at 82% 82%, var(--glow-cyan), transparent 45%),
    radial-gradient(circle at 50% 50%, rgba(38, 208, 124, 0.06), transparent 60%);
}
.card {
  position: relative;
  display: flex;
  flex-direction: column;
  align-items: center;
  text-align: center;
  padding: 48px 56px;
  max-width: 460px;
  animation: rise 700ms cubic-bezier(0.2, 0.8, 0.2, 1) both;
}
.halo {
  display: flex;
  align-items: center;
  justify-content: center;
  width: 88px;
  height: 88px;
  border-radius: 50%;
  background: radial-gradient(circle, rgba(38, 208, 124, 0.16), rgba(38, 208, 124, 0) 70%);
  margin-bottom: 24px;
}
.icon { width: 64px; height: 64px; }
.icon circle, .icon path { fill: none; stroke: var(--brand); stroke-linecap: round; stroke-linejoin: round; }
.icon circle { stroke-width: 3; stroke-dasharray: 189; stroke-dashoffset: 189; animation: draw 720ms ease-out 240ms forwards; }
.icon path { stroke-width: 3.5; stroke-dasharray: 40; stroke-dashoffset: 40; animation: draw 420ms ease-out 720ms forwards; }
h1 { margin: 0 0 12px; font-size: 28px; font-weight: 600; animation: rise 600ms ease-out 80ms both; }
p { margin: 0 0 24px; max-width: 340px; font-size: 15px; line-height: 1.5; color: var(--muted); animation: rise 600ms ease-out 140ms both; }
.chip {
  display: inline-flex;
  align-items: center;
  gap: 8px;
  padding: 8px 14px;
  border-radius: 999px;
  background: var(--chip-bg);
  border: 1px solid var(--chip-border);
  font-size: 13px;
  animation: rise 560ms ease-out 200ms both;
}
.dot { width: 6px; height: 6px; border-radius: 50%; background: var(--brand); animation: pulse 1.6s ease-in-out infinite; }
.mark {
  margin-top: 40px;
  font-size: 11px;
  font-weight: 500;
  text-transform: uppercase;
  letter-spacing: 0.08em;
  color: var(--mark);
  animation: rise 600ms ease-out 260ms both;
}
@keyframes draw { to { stroke-dashoffset: 0; } }
@keyframes rise { from { opacity: 0; transform: translateY(8px); } to { opacity: 1; transform: none; } }
@keyframes pulse { 0%, 100% { opacity: 1; transform: scale(1); } 50% { opacity: 0.45; transform: scale(0.8); } }
@media (prefers-reduced-motion: reduce) {
  *, *::before, *::after { animation: none !important; }
  .icon circle, .icon path { stroke-dashoffset: 0; }
}
</style>
</head>
<body>
<div class="backdrop" aria-hidden="true"></div>
<main class="card">
  <div class="halo">
    <svg class="icon" viewBox="0 0 64 64" aria-hidden="true">
      <circle cx="32" cy="32" r="30"/>
      <path d="M20 33 L28.5 41 L45 24"/>
    </svg>
  </div>
  <h1>Готово</h1>
  <p>Можно закрыть эту вкладку и вернуться в Orlune.</p>
  <div class="chip"><span class="dot"></span><span>Вкладку можно закрыть</span></div>
  <div class="mark">Orlune</div>
</main>
</body>
</html>
)HTML";

} // namespace

// The view points at static storage and stays valid for the whole run, so callers need not copy
// it. Its size() counts bytes, not letters: in UTF-8 the six Cyrillic letters of the heading take
// 12 bytes, so a length sent along with the page must come from size().
std::string_view completion_page() { return kPage; }

} // namespace orlune::oauth_loopback
