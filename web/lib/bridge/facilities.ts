import { isInsideShell } from './core';

// Each facility's helpers live in their own module, fetched on first use so a
// page that never opens a dialog or sends a request never loads that code.
const loaders = {
  store: () => import('./facilities/store-facility'),
  http: () => import('./facilities/http-facility'),
  dialog: () => import('./facilities/dialog-facility'),
  window: () => import('./facilities/window-facility'),
  deepLink: () => import('./facilities/deep-link-facility'),
  opener: () => import('./facilities/opener-facility'),
  os: () => import('./facilities/os-facility'),
};

export type FacilityName = keyof typeof loaders;
export type Facility<N extends FacilityName> = Awaited<ReturnType<(typeof loaders)[N]>>;

const loaded = new Map<FacilityName, Promise<unknown>>();

/** The facility's module, loaded once per page. Rejects outside the shell. */
export function loadFacility<N extends FacilityName>(name: N): Promise<Facility<N>> {
  if (!isInsideShell()) {
    return Promise.reject(new Error(`Orlune shell is not available (facility "${name}")`));
  }
  let module = loaded.get(name);
  if (!module) {
    module = loaders[name]().catch((error: unknown) => {
      loaded.delete(name);
      throw error;
    });
    loaded.set(name, module);
  }
  return module as Promise<Facility<N>>;
}
