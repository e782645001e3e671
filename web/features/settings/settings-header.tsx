import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { ButtonGroup, Icon, Text } from '@/components/ui';
import { SidebarExpandControls } from '@/components/sidebar-layout';
import { useSettingsLayout } from './settings-layout-context';

const TITLE_KEYS = {
  '/settings': 'settings.title',
  '/settings/decoration': 'settings.items.decoration',
  '/settings/notifications': 'settings.items.notifications',
  '/settings/integrations': 'settings.items.integrations.label',
  '/settings/report-problem': 'settings.items.reportProblem',
} as const;

/** The translation key of a settings page's title; undefined for any other path. */
export function settingsTitleKey(path: string) {
  return Object.hasOwn(TITLE_KEYS, path) ? TITLE_KEYS[path as keyof typeof TITLE_KEYS] : undefined;
}

export type HistoryStep = 'back' | 'forward';

/** Forward is possible only right after a back step taken in this layout. */
export function forwardEnabledAfter(step: HistoryStep): boolean {
  return step === 'back';
}

/** The frame of the settings pages: history buttons and title above a centred column. */
export function SettingsFrame({ children }: { children?: ReactNode }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { title } = useSettingsLayout();
  // Lives as long as the layout: moving between settings pages keeps it.
  const [forwardEnabled, setForwardEnabled] = useState(false);
  const titleKey = settingsTitleKey(pathname);
  const shownTitle = title ?? (titleKey ? t(titleKey) : undefined);

  const step = (direction: HistoryStep) => {
    setForwardEnabled(forwardEnabledAfter(direction));
    void navigate(direction === 'back' ? -1 : 1);
  };

  return (
    <div
      data-layout="settings"
      style={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}
    >
      <header style={{ display: 'flex', alignItems: 'center', gap: 10, padding: 8 }}>
        <SidebarExpandControls />
        <div style={{ width: 72, flexShrink: 0 }}>
          <ButtonGroup
            liquid
            size="m"
            items={[
              {
                id: 'back',
                icon: <Icon name="ChevronLeft" size={14} color="currentColor" />,
                variant: 'ghost-neutral',
                'aria-label': t('settings.back'),
                onPress: () => step('back'),
              },
              {
                id: 'forward',
                icon: <Icon name="ChevronRight" size={14} color="currentColor" />,
                variant: 'ghost-neutral',
                'aria-label': t('settings.forward'),
                disabled: !forwardEnabled,
                onPress: () => step('forward'),
              },
            ]}
          />
        </div>
        {shownTitle ? (
          <Text variant="headline" role="label" as="h1" numberOfLines={1} data-settings-title="">
            {shownTitle}
          </Text>
        ) : null}
      </header>
      <div style={{ flex: 1, minHeight: 0, overflowY: 'auto' }}>
        <div
          style={{
            display: 'flex',
            flexDirection: 'column',
            gap: 10,
            maxWidth: 800,
            margin: '0 auto',
            padding: '10px 8px',
          }}
        >
          {children}
        </div>
      </div>
    </div>
  );
}
