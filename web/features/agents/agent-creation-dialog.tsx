// Launching a catalogue agent: the variables the agent and its MCP servers need, plain values or
// secrets of the project, validated, then one create request and the new agent's page.
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Button, FilledGlyph, Menu, Spinner, Stack, Text } from '@/components/ui';
import { ModalCard } from '@/components/modal-card';
import { BadgeIcon, GroupRow, RowGroup } from '@/components/row-group';
import { getProjectContext } from '@/lib/rest';
import { useTheme } from '@/lib/theme';
import { CategoryAvatar } from './category-avatar';
import {
  buildCreateBody,
  buildCreationForm,
  fieldPath,
  hasRows,
  mcpGroupPath,
  secretChoice,
  validateField,
  validateForm,
  withRowValue,
  type CreationForm,
  type EnvRows,
  type FieldPath,
  type GroupPath,
  type RowKind,
  type ValidationErrors,
  type ValidationMessage,
} from './creation-form';
import { useCatalogAgent, useCreateAgent, useSecrets } from './hooks';
import { predefinedAgentTitle, type PredefinedAgent, type SecretRecord } from './records';

function errorText(error: unknown): string {
  return error instanceof Error && error.message ? error.message : String(error);
}

function useMessage() {
  const { t } = useTranslation();
  return (message: ValidationMessage): string =>
    message.key === 'validations.noLessThatsymbols'
      ? t(message.key, message.values)
      : t(message.key);
}

interface RowsProps {
  group: GroupPath;
  rows: EnvRows;
  errors: ValidationErrors;
  secrets: SecretRecord[];
  secretsLoading: boolean;
  onChange: (
    group: GroupPath,
    kind: RowKind,
    index: number,
    change: ReturnType<typeof secretChoice>,
  ) => void;
}

/** A field's message, led by the name of the variable it is about. */
function ErrorLine({ field, message }: { field: string; message: ValidationMessage | undefined }) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const text = useMessage();
  if (!message) return null;
  return (
    <Text
      variant="caption1"
      color={tokens.accents.red}
      as="div"
      role="label"
      data-field-error={message.key}
      style={{ color: tokens.accents.red, marginTop: 4 }}
    >
      {t('agentCreationModal.fieldError', { field, message: text(message) })}
    </Text>
  );
}

function SecretPicker({
  row,
  secrets,
  disabled,
  onChoose,
  label,
}: {
  row: { value: string };
  secrets: SecretRecord[];
  disabled: boolean;
  onChoose: (secret: SecretRecord) => void;
  label: string;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const chosen = secrets.find((secret) => secret.id === row.value);
  return (
    <Menu
      open={open}
      onOpenChange={setOpen}
      align="end"
      entries={secrets.map((secret) => ({
        id: secret.id,
        label: secret.name,
        onSelect: () => onChoose(secret),
      }))}
      anchor={
        <Button
          title={chosen ? chosen.name : t('agentCreationModal.fields.secret')}
          icon="ChevronDown"
          variant="neutral"
          size="s"
          disabled={disabled}
          aria-label={`${label}: ${chosen ? chosen.name : t('agentCreationModal.fields.secret')}`}
          onPress={() => setOpen((value) => !value)}
        />
      }
    />
  );
}

function VariableRows({ group, rows, errors, secrets, secretsLoading, onChange }: RowsProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  return (
    <RowGroup>
      {rows.rawEnvs.map((row, index) => {
        const path = fieldPath(group, 'rawEnvs', index, 'value');
        const error = errors[path];
        return (
          <GroupRow
            key={`raw:${index}`}
            testId={`${group}.rawEnvs.${row.name}`}
            first={index === 0}
            label={<span title={row.name}>{row.name}</span>}
            labelWidth={220}
            trailing={
              <input
                type="text"
                className="orlune-kit-field"
                aria-label={row.name}
                aria-invalid={error ? true : undefined}
                data-variable={row.name}
                value={row.value}
                placeholder={row.isRequired ? t('agentCreationModal.fields.required') : undefined}
                readOnly={secretsLoading}
                onChange={(event) =>
                  onChange(group, 'rawEnvs', index, { value: event.target.value })
                }
                style={{
                  width: '100%',
                  minWidth: 0,
                  textAlign: 'right',
                  font: 'inherit',
                  fontSize: 13,
                  padding: '4px 8px',
                  borderRadius: 8,
                  color: tokens.labels.primary,
                  background: 'transparent',
                  border: `1px solid ${error ? tokens.accents.red : 'transparent'}`,
                }}
              />
            }
            below={<ErrorLine field={row.name} message={error} />}
          />
        );
      })}
      {rows.secretEnvs.map((row, index) => (
        <GroupRow
          key={`secret:${index}`}
          testId={`${group}.secretEnvs.${row.name}`}
          first={rows.rawEnvs.length === 0 && index === 0}
          label={<span title={row.name}>{row.name}</span>}
          labelWidth={220}
          trailing={
            <SecretPicker
              row={row}
              label={row.name}
              secrets={secrets}
              disabled={secretsLoading || secrets.length === 0}
              onChoose={(secret) => onChange(group, 'secretEnvs', index, secretChoice(secret))}
            />
          }
          below={
            <ErrorLine
              field={row.name}
              message={errors[fieldPath(group, 'secretEnvs', index, 'value')]}
            />
          }
        />
      ))}
    </RowGroup>
  );
}

/** The loading view of the card, with the error of a failed load under the spinner. */
function LoadingView({ error }: { error: unknown }) {
  const { tokens } = useTheme();
  return (
    <div
      data-creation-form="loading"
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 12,
        padding: 40,
      }}
    >
      <Spinner />
      {error ? (
        <div role="alert">
          <Text variant="footnote" role="label" style={{ color: tokens.accents.red }}>
            {errorText(error)}
          </Text>
        </div>
      ) : null}
    </div>
  );
}

/**
 * Shown while a catalogue entry is set; closes itself on success. One card from the spinner to
 * the form, so the focus it holds is not lost when the entry's details arrive.
 */
export function AgentCreationDialog({
  agent,
  onClose,
}: {
  agent: PredefinedAgent;
  onClose: () => void;
}) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const navigate = useNavigate();
  const { data: details, error: loadError } = useCatalogAgent(agent.id);
  const [form, setForm] = useState<CreationForm>();
  if (details && form === undefined) setForm(buildCreationForm(details));
  const [errors, setErrors] = useState<ValidationErrors>({});
  const [failure, setFailure] = useState<string>();
  const secretsQuery = useSecrets();
  const secrets = secretsQuery.data ?? [];
  const secretsLoading = secretsQuery.isPending && secretsQuery.fetchStatus !== 'idle';
  const create = useCreateAgent();

  const change = (
    group: GroupPath,
    kind: RowKind,
    index: number,
    value: ReturnType<typeof secretChoice>,
  ) => {
    if (!form) return;
    const next = withRowValue(form, group, kind, index, value);
    setForm(next);
    const path: FieldPath = fieldPath(group, kind, index, 'value');
    const message = validateField(next, path);
    setErrors((current) => {
      const others = Object.entries(current).filter(([field]) => field !== path);
      return Object.fromEntries(
        message ? [...others, [path, message]] : others,
      ) as ValidationErrors;
    });
  };

  // One create per press of a ready dialog: the project is read before the request starts, so
  // the request's own busy state comes too late to stop a second quick press.
  const submitting = useRef(false);
  const [busy, setBusy] = useState(false);
  const submit = async () => {
    if (submitting.current || !form) return;
    submitting.current = true;
    setBusy(true);
    setFailure(undefined);
    let created = false;
    try {
      const { lastProjectId } = await getProjectContext();
      const found = validateForm(form);
      setErrors(found);
      if (Object.keys(found).length > 0) return;
      const agentId = await create.mutateAsync(buildCreateBody(form, lastProjectId));
      created = true;
      void navigate(`/chat?agentId=${agentId}`);
      onClose();
    } catch (error: unknown) {
      setFailure(errorText(error));
    } finally {
      // After a success the dialog closes; it stays busy until then.
      if (!created) {
        submitting.current = false;
        setBusy(false);
      }
    }
  };

  const shown = details ?? agent;
  const mcpWithRows = (form?.mcpServers ?? [])
    .map((server, index) => ({ server, index }))
    .filter(({ server }) => hasRows(server.environmentOptions));
  const rowsProps = { errors, secrets, secretsLoading, onChange: change };

  return (
    <ModalCard
      onClose={onClose}
      label={predefinedAgentTitle(shown)}
      testId="agent-creation"
      ready={form !== undefined}
      footer={
        form ? (
          <>
            <Button
              title={t('agentCreationModal.cancel')}
              variant="neutral"
              size="m"
              onPress={onClose}
            />
            <Button
              title={t('agentCreationModal.submit')}
              variant="primary"
              size="m"
              loading={busy}
              onPress={() => void submit()}
            />
          </>
        ) : undefined
      }
    >
      {!form ? (
        <LoadingView error={loadError} />
      ) : (
        <Stack gap={16} data-creation-form="">
          <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 8 }}>
            <CategoryAvatar name={shown.name} size="l" shape="round" />
            <Text variant="title3" role="label" bold as="h2" style={{ textAlign: 'center' }}>
              {predefinedAgentTitle(shown)}
            </Text>
            <Text variant="footnote" role="secondary" style={{ textAlign: 'center' }}>
              {shown.previewDescription}
            </Text>
          </div>
          {hasRows(form.options.env) ? (
            <Stack as="section" gap={8} data-section="environment">
              <Text variant="footnote" role="secondary" as="h3">
                {t('agentCreationModal.environments')}
              </Text>
              <VariableRows group="options.env" rows={form.options.env} {...rowsProps} />
            </Stack>
          ) : null}
          <Stack as="section" gap={12} data-section="mcp">
            {mcpWithRows.length === 0 ? (
              <div
                data-no-mcp-variables=""
                style={{ padding: 12, borderRadius: 12, background: tokens.controls.tintLight }}
              >
                <Text variant="footnote" role="label">
                  {t('agentCreationModal.noMcpServers.description')}
                </Text>
              </div>
            ) : (
              mcpWithRows.map(({ server, index }) => (
                <Stack gap={8} key={index} data-mcp-server={server.name}>
                  <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
                    <BadgeIcon>
                      <FilledGlyph name="mcp" size={20} muted />
                    </BadgeIcon>
                    <Text variant="subheadline" role="label" bold>
                      {server.name}
                    </Text>
                  </div>
                  <VariableRows
                    group={mcpGroupPath(index)}
                    rows={server.environmentOptions}
                    {...rowsProps}
                  />
                </Stack>
              ))
            )}
          </Stack>
          {failure ? (
            <div role="alert" data-creation-failure="">
              <Text variant="footnote" role="label" style={{ color: tokens.accents.red }}>
                {failure}
              </Text>
            </div>
          ) : null}
        </Stack>
      )}
    </ModalCard>
  );
}
