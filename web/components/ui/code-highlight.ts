// Highlighting waits off the critical path: a code block is first drawn as plain text, then
// highlighted in short slices of the main thread, the blocks in view (or near it) first.

/** How long one slice of highlighting may hold the main thread. */
const SLICE_MS = 8;

interface Job {
  element: Element;
  run: () => void;
  visible: boolean;
}

const jobs = new Map<Element, Job>();
let timer: ReturnType<typeof setTimeout> | undefined;

const observer =
  typeof IntersectionObserver === 'undefined'
    ? undefined
    : new IntersectionObserver(
        (entries) => {
          for (const entry of entries) {
            const job = jobs.get(entry.target);
            if (job) job.visible = entry.isIntersecting;
          }
        },
        { rootMargin: '400px 0px' },
      );

function nextJob(): Job | undefined {
  let first: Job | undefined;
  for (const job of jobs.values()) {
    if (job.visible) return job;
    first ??= job;
  }
  return first;
}

function drain(): void {
  timer = undefined;
  const started = performance.now();
  let job = nextJob();
  while (job) {
    jobs.delete(job.element);
    observer?.unobserve(job.element);
    job.run();
    if (performance.now() - started >= SLICE_MS) break;
    job = nextJob();
  }
  if (jobs.size > 0) timer = setTimeout(drain, 0);
}

/** Runs `highlight` for `element` soon, blocks in view first; the answer cancels it. */
export function scheduleHighlight(element: Element, highlight: () => void): () => void {
  if (jobs.has(element)) observer?.unobserve(element);
  jobs.set(element, { element, run: highlight, visible: observer === undefined });
  observer?.observe(element);
  timer ??= setTimeout(drain, 0);
  return () => {
    if (jobs.get(element)?.run !== highlight) return;
    jobs.delete(element);
    observer?.unobserve(element);
  };
}
