// Which category picture an agent without a picture of its own is drawn with. The table maps
// fragments of the platform's technical agent names to a category; it is configuration and
// grows with the catalogue.

export const AGENT_CATEGORIES = [
  'business',
  'chat',
  'data',
  'development',
  'infrastructure',
  'integrations',
] as const;

export type AgentCategory = (typeof AGENT_CATEGORIES)[number];

/** The five named categories by their labels; every other agent is a chat agent. */
export const CATEGORY_BY_LABEL = {
  Бизнес: 'business',
  Данные: 'data',
  Интеграции: 'integrations',
  Инфраструктура: 'infrastructure',
  Разработка: 'development',
} as const satisfies Record<string, AgentCategory>;

export type CategoryLabel = keyof typeof CATEGORY_BY_LABEL;

/** Name fragments of the catalogue agents and their category. */
export const AGENT_CATEGORY_TABLE: Readonly<Record<string, CategoryLabel>> = {
  business: 'Бизнес',
  report: 'Бизнес',
  finance: 'Бизнес',
  sales: 'Бизнес',
  data: 'Данные',
  analyst: 'Данные',
  analytics: 'Данные',
  sql: 'Данные',
  integrations: 'Интеграции',
  integration: 'Интеграции',
  broker: 'Интеграции',
  webhook: 'Интеграции',
  infrastructure: 'Инфраструктура',
  operator: 'Инфраструктура',
  devops: 'Инфраструктура',
  kubernetes: 'Инфраструктура',
  development: 'Разработка',
  developer: 'Разработка',
  reviewer: 'Разработка',
  coder: 'Разработка',
};

/**
 * Looks a name up in a category table: fragments are tried longest first, and the first that
 * occurs anywhere in the name (case-sensitive) gives the category; none gives "chat".
 */
export function createCategoryLookup(
  table: Readonly<Record<string, CategoryLabel>>,
): (name: string) => AgentCategory {
  const fragments = Object.entries(table)
    .filter(([fragment]) => fragment !== '')
    .sort(([a], [b]) => b.length - a.length);
  return (name) => {
    const match = fragments.find(([fragment]) => name.includes(fragment));
    return match ? CATEGORY_BY_LABEL[match[1]] : 'chat';
  };
}

export const agentCategory = createCategoryLookup(AGENT_CATEGORY_TABLE);

/** The category's PNG on the media host: "/orlune-media/<category>.png", whichever host it is. */
export function categoryPictureUrl(mediaHost: string, category: AgentCategory): string {
  return `${mediaHost.replace(/\/+$/, '')}/orlune-media/${category}.png`;
}
