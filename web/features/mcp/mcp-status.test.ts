import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { mcpStatusView } from './mcp-status';
import { mcpEn, mcpRu } from './translations';

async function language(lng: 'ru' | 'en') {
  const instance = i18next.createInstance();
  await instance.init({
    lng,
    fallbackLng: false,
    resources: { ru: { translation: mcpRu }, en: { translation: mcpEn } },
  });
  return instance;
}

describe('MCP server status label and colour', () => {
  it.each([
    ['MCP_SERVER_STATUS_COOLED', 'Подключен', 'Cooled', 'indigo'],
    ['MCP_SERVER_STATUS_RUNNING', 'Подключен', 'Running', 'green'],
    ['MCP_SERVER_STATUS_AVAILABLE', 'Подключен', 'Available', 'green'],
    ['MCP_SERVER_STATUS_FAILED', 'Ошибка', 'Failed', 'red'],
    ['MCP_SERVER_STATUS_IMAGE_UNAVAILABLE', 'Образ недоступен', 'Image unavailable', 'red'],
    ['MCP_SERVER_STATUS_ON_LAUNCHING', 'Запускается', 'Launching', 'blue'],
    [
      'MCP_SERVER_STATUS_WAITING_FOR_SCRAPPING',
      'Ожидание ресурсов',
      'Waiting for resources',
      'blue',
    ],
    ['MCP_SERVER_STATUS_SUSPENDED', 'Остановлен', 'Suspended', 'gray'],
    ['MCP_SERVER_STATUS_UNKNOWN', 'Неизвестно', 'Unknown', 'gray'],
    ['MCP_SERVER_STATUS_REBOOTING', 'Неизвестно', 'Unknown', 'gray'],
    ['mcp_server_status_running', 'Неизвестно', 'Unknown', 'gray'],
    ['toString', 'Неизвестно', 'Unknown', 'gray'],
    ['', 'Неизвестно', 'Unknown', 'gray'],
    [undefined, 'Неизвестно', 'Unknown', 'gray'],
  ])('%s: "%s" / "%s" in %s', async (code, russian, english, colour) => {
    const ru = await language('ru');
    const en = await language('en');
    expect(mcpStatusView(code, ru, ru.t)).toEqual({ label: russian, color: colour });
    expect(mcpStatusView(code, en, en.t)).toEqual({ label: english, color: colour });
  });

  it('gives unknown in gray for a known code the resources do not hold', async () => {
    const bare = i18next.createInstance();
    await bare.init({
      lng: 'ru',
      resources: {
        ru: { translation: { statuses: { mcpServer: { MCP_SERVER_STATUS_UNKNOWN: '?' } } } },
      },
    });
    expect(mcpStatusView('MCP_SERVER_STATUS_RUNNING', bare, bare.t)).toEqual({
      label: '?',
      color: 'gray',
    });
  });
});
