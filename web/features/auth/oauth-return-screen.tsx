import { Check } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Spinner } from '@/components/ui/spinner';
import { Icon } from '@/components/ui/icon';
import { resolveTokens, useTextStyle } from '@/lib/theme';
import { useClosingCountdown, useReturnExchange, type ReturnState } from './use-return-exchange';
import { useSystemDark } from './use-system-dark';

/**
 * The page the browser returns to after signing in outside the shell: it finishes the sign-in
 * and tells the user to go back to the application. It follows the system's colour scheme.
 */
export function OAuthReturnScreen() {
  const { t } = useTranslation();
  const state: ReturnState = useReturnExchange();
  const secondsLeft = useClosingCountdown(state.status === 'success');
  const tokens = resolveTokens(useSystemDark() ? 'dark' : 'light');
  const headingStyle = useTextStyle('title2', { bold: true });
  const bodyStyle = useTextStyle('body');
  const smallStyle = useTextStyle('footnote');

  const mark =
    state.status === 'pending' ? (
      <Spinner aria-label={t('login.return.pending.mark')} color={tokens.accents.brand} />
    ) : state.status === 'success' ? (
      <Check size={36} color={tokens.accents.brand} aria-label={t('login.return.success.mark')} />
    ) : (
      <Icon
        name="TriangleAlert"
        size={36}
        color={tokens.accents.red}
        aria-label={t('login.return.error.mark')}
      />
    );

  return (
    <main
      data-screen="oauth-return"
      data-state={state.status}
      style={{
        position: 'relative',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 12,
        height: '100%',
        padding: 24,
        textAlign: 'center',
        background: tokens.backgrounds.level1,
        color: tokens.labels.primary,
      }}
    >
      {mark}
      <h1 style={{ ...headingStyle, margin: 0 }}>{t(`login.return.${state.status}.heading`)}</h1>
      {state.status === 'error' ? (
        <>
          <p style={{ ...bodyStyle, margin: 0 }} data-return-error="">
            {state.message}
          </p>
          <p style={{ ...bodyStyle, margin: 0, color: tokens.labels.secondary }}>
            {t('login.return.error.text')}
          </p>
        </>
      ) : (
        <p style={{ ...bodyStyle, margin: 0, color: tokens.labels.secondary }}>
          {t(`login.return.${state.status}.text`)}
        </p>
      )}
      {state.status === 'success' ? (
        <span
          data-countdown=""
          style={{
            ...smallStyle,
            padding: '4px 10px',
            borderRadius: 9999,
            background: tokens.fillsOpaque.tertiary,
          }}
        >
          {secondsLeft > 0
            ? t('login.return.closingIn', { seconds: secondsLeft })
            : t('login.return.closing')}
        </span>
      ) : null}
      <span
        style={{
          ...smallStyle,
          position: 'absolute',
          bottom: 16,
          left: 0,
          right: 0,
          textTransform: 'uppercase',
          letterSpacing: '0.08em',
          color: tokens.labels.tertiary,
        }}
      >
        Orlune
      </span>
    </main>
  );
}
