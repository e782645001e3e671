import { describe, expect, it } from 'vitest';
import { agentCategory, categoryPictureUrl, createCategoryLookup } from './agent-categories';

describe('category of an agent name', () => {
  const lookup = createCategoryLookup({
    data: 'Данные',
    integrations: 'Интеграции',
    ops: 'Инфраструктура',
    devops: 'Разработка',
  });

  it.each([
    [
      'a longer fragment wins over a shorter one in the same name',
      'data-integrations-bridge',
      'integrations',
    ],
    ['whichever comes first in the name', 'integrations-data', 'integrations'],
    ['a fragment inside a longer one loses to it', 'team-devops', 'development'],
    ['a fragment anywhere in the name', 'my-ops-bot', 'infrastructure'],
    ['no fragment gives chat', 'orlune-assistant', 'chat'],
    ['case matters', 'DATA-loader', 'chat'],
    ['an empty name gives chat', '', 'chat'],
  ])('%s (%s → %s)', (_case, name, expected) => {
    expect(lookup(name)).toBe(expected);
  });

  it.each([
    ['orlune-assistant', 'chat'],
    ['development-reviewer', 'development'],
    ['data-analyst', 'data'],
    ['business-report-writer', 'business'],
    ['infrastructure-operator', 'infrastructure'],
    ['integrations-broker', 'integrations'],
    ['deep-research', 'chat'],
    ['data-integrations-bridge', 'integrations'],
  ])('the catalogue agent %s is drawn as %s', (name, expected) => {
    expect(agentCategory(name)).toBe(expected);
  });

  it.each([
    ['https://media.example', 'data', 'https://media.example/orlune-media/data.png'],
    ['https://media.example/', 'chat', 'https://media.example/orlune-media/chat.png'],
    ['https://127.0.0.1:8443', 'business', 'https://127.0.0.1:8443/orlune-media/business.png'],
  ] as const)('asks the media host %s for %s under /orlune-media', (host, category, url) => {
    expect(categoryPictureUrl(host, category)).toBe(url);
  });
});
