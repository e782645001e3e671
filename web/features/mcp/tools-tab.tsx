// The Tools tab of the agent page: the agent's MCP servers with their states, each opening the
// details dialog. It follows the agent record the page polls, so states update in place.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, FilledGlyph, Text } from '@/components/ui';
import { BadgeIcon, GroupRow, RowGroup } from '@/components/row-group';
import { McpDetailsDialog } from './mcp-details-dialog';
import { McpStatusLine } from './mcp-status-line';

export interface ToolsTabServer {
  mcpServerId?: string | undefined;
  name: string;
  status?: string | undefined;
}

export function ToolsTab({ servers }: { servers: readonly ToolsTabServer[] }) {
  const { t } = useTranslation();
  const [openId, setOpenId] = useState<string>();
  return (
    <div data-tools-tab="">
      {servers.length === 0 ? (
        <Text variant="subheadline" role="secondary" as="p" data-tools-empty="">
          {t('mcpServers.empty')}
        </Text>
      ) : (
        <RowGroup label={t('chat.listTabs.tools')}>
          {servers.map((server, index) => (
            <GroupRow
              key={`${server.mcpServerId ?? ''}:${index}`}
              testId={`mcp-${server.mcpServerId ?? index}`}
              first={index === 0}
              leading={
                <BadgeIcon>
                  <FilledGlyph name="mcp" size={20} muted />
                </BadgeIcon>
              }
              label={server.name}
              description={<McpStatusLine status={server.status} />}
              trailing={
                <Button
                  title={t('labels.details')}
                  variant="ghost"
                  size="s"
                  onPress={() => setOpenId(server.mcpServerId)}
                />
              }
            />
          ))}
        </RowGroup>
      )}
      {openId ? <McpDetailsDialog id={openId} onClose={() => setOpenId(undefined)} /> : null}
    </div>
  );
}
