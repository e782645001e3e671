// One MCP server's state and variables; nothing in it can be edited, both buttons only close it.
import { useTranslation } from 'react-i18next';
import { Button, FilledGlyph, Spinner, Stack, Text } from '@/components/ui';
import { ModalCard } from '@/components/modal-card';
import { BadgeIcon, GroupRow, RowGroup } from '@/components/row-group';
import { useTheme } from '@/lib/theme';
import { mcpVariableRows, useMcpServer } from './mcp-service';
import { McpStatusLine } from './mcp-status-line';

export const SECRET_MASK = '•••••••••';

export function McpDetailsDialog({ id, onClose }: { id: string; onClose: () => void }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const { data } = useMcpServer(id);
  const server = data?.mcpServer;
  const rows = server ? mcpVariableRows(server) : [];

  return (
    <ModalCard
      onClose={onClose}
      label={server?.name}
      testId="mcp-details"
      footer={
        // A read-only view: one way out.
        <Button title={t('mcpDetailsModal.submit')} variant="primary" size="m" onPress={onClose} />
      }
    >
      {!server ? (
        <div
          data-mcp-details="loading"
          style={{ display: 'flex', justifyContent: 'center', padding: 40 }}
        >
          <Spinner />
        </div>
      ) : (
        <Stack gap={16} data-mcp-details="ready">
          <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
            <BadgeIcon>
              <FilledGlyph name="mcp" size={20} muted />
            </BadgeIcon>
            <div style={{ display: 'flex', flexDirection: 'column', gap: 2, minWidth: 0 }}>
              <Text variant="headline" role="label" bold numberOfLines={1}>
                {server.name}
              </Text>
              <McpStatusLine status={server.status} />
            </div>
          </div>
          {rows.length > 0 ? (
            <RowGroup>
              {rows.map((row, index) => (
                <GroupRow
                  key={`${row.kind}:${row.name}`}
                  testId={`variable-${row.name}`}
                  first={index === 0}
                  label={row.name}
                  labelWidth={220}
                  trailing={
                    <Text variant="caption2" role="secondary" numberOfLines={1}>
                      {row.kind === 'secret' ? SECRET_MASK : row.value}
                    </Text>
                  }
                />
              ))}
            </RowGroup>
          ) : (
            <div
              data-mcp-no-variables=""
              style={{
                padding: 12,
                borderRadius: 12,
                background: tokens.controls.tintLight,
              }}
            >
              <Text variant="footnote" role="label">
                {t('mcpDetailsModal.noEnvs.description')}
              </Text>
            </div>
          )}
        </Stack>
      )}
    </ModalCard>
  );
}
