import { useTranslation } from 'react-i18next';
import { StatusDot, Text } from '@/components/ui';
import { mcpStatusView } from './mcp-status';

/** The status dot in the status colour and the label in small secondary text. */
export function McpStatusLine({ status }: { status: string | undefined }) {
  const { t, i18n } = useTranslation();
  const view = mcpStatusView(status, i18n, t);
  return (
    <span
      data-mcp-status={view.color}
      style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}
    >
      <StatusDot color={view.color} />
      <Text variant="caption2" role="secondary">
        {view.label}
      </Text>
    </span>
  );
}
