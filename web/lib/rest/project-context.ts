// The project of the user's home page, read before every project-scoped request (never cached).
import { runPageAction } from '../query/page-actions';
import type { RestClientInstance } from './rest-client';

export const HOME_PAGE_ACTION = 'console-home-page';
export const HOME_PAGE_PATH = '/me/home-page';

export interface ProjectContext {
  lastProjectId: string;
  lastCustomerId: string;
  lastPlatform: string;
}

export const HOME_PAGE_NOT_AN_OBJECT =
  '[home-page] Ожидался JSON-объект с lastProjectId, а пришло что-то другое — часто это HTML-страница самого приложения. ' +
  'Статически собранный клиент не должен работать в режиме same-origin: ему нужен настроенный адрес (origin) консольного API.';

export const HOME_PAGE_WITHOUT_PROJECT =
  '[home-page] Нет lastProjectId в ответе — запрос, скорее всего, не дошёл до BFF (см. сообщение выше про same-origin / static export).';

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function snakeToCamel(key: string): string {
  return key.replace(/_([a-zA-Z0-9])/g, (_match, next: string) => next.toUpperCase());
}

/** Renames every key at every depth (through lists too) from snake case to camel case. */
export function camelizeKeys(value: unknown): unknown {
  if (Array.isArray(value)) {
    return value.map(camelizeKeys);
  }
  if (value instanceof Date || value instanceof RegExp || !isPlainObject(value)) {
    return value;
  }
  return Object.fromEntries(
    Object.entries(value).map(([key, inner]) => [snakeToCamel(key), camelizeKeys(inner)]),
  );
}

function trimmed(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** Reads the project context from the home page of the console API. */
export async function fetchProjectContext(
  client: RestClientInstance,
  signal?: AbortSignal,
): Promise<ProjectContext> {
  const response = await client.get({ url: HOME_PAGE_PATH, ...(signal ? { signal } : {}) });
  if (!isPlainObject(response.data)) {
    throw new Error(HOME_PAGE_NOT_AN_OBJECT);
  }
  const page = camelizeKeys(response.data) as Record<string, unknown>;
  const context = {
    lastProjectId: trimmed(page.lastProjectId),
    lastCustomerId: trimmed(page.lastCustomerId),
    lastPlatform: trimmed(page.lastPlatform),
  };
  if (!context.lastProjectId) {
    throw new Error(HOME_PAGE_WITHOUT_PROJECT);
  }
  return context;
}

/**
 * The screens' reading of the project context: the action "console-home-page" on the page's
 * cache. It never takes a caller's abort signal, so a query that gives up does not cut the
 * home-page request of the next one short.
 */
export function readProjectContextAction(
  client: RestClientInstance,
  runAction: typeof runPageAction = runPageAction,
): Promise<ProjectContext> {
  return runAction(HOME_PAGE_ACTION, () => fetchProjectContext(client));
}

/**
 * Checks the project identifier before a project-scoped path is built and returns it trimmed;
 * an empty one, or the text "undefined", fails naming the calling operation.
 */
export function requireProjectId(operation: string, projectId: string | null | undefined): string {
  const id = (projectId ?? '').trim();
  if (id === '' || id === 'undefined') {
    throw new Error(
      `${operation}: пустой projectId. Обычно это значит, что ответ home-page пришёл не в JSON ` +
        '(HTML-страница при работе в режиме same-origin); настольной сборке нужен адрес консольного API ' +
        'и никакой same-origin переадресации путей "/u-api/".',
    );
  }
  return id;
}

/** A project-scoped path: "/" and the checked identifier, then the rest. */
export function projectPath(operation: string, projectId: string, rest: string): string {
  return `/${encodeURIComponent(requireProjectId(operation, projectId))}${rest}`;
}
