import { useEffect, type ReactNode } from 'react';
import { Trans, useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { LoadingView } from '@/components/loading-view';
import { Button, Text } from '@/components/ui';
import { compiledAuthConfig, isAuthConfigUsable, prefetchAuthClient } from '@/lib/auth';
import { openUrl } from '@/lib/bridge';
import { useTheme } from '@/lib/theme';
import { useAuthSession } from './auth-session-query';
import { PRIVACY_URL, TERMS_URL } from './legal-links';
import { useSignIn } from './use-sign-in';

const CONFIG_USABLE = isAuthConfigUsable(compiledAuthConfig());

/** A link in the running text; it opens the address in the system browser (nothing elsewhere). */
function LegalLink({ url, kind, children }: { url: string; kind: string; children?: ReactNode }) {
  const { tokens } = useTheme();
  return (
    <button
      type="button"
      data-link={kind}
      onClick={() => void openUrl(url, { fallback: 'none' })}
      style={{
        display: 'inline',
        padding: 0,
        border: 'none',
        background: 'none',
        font: 'inherit',
        color: tokens.accents.brand,
        cursor: 'pointer',
      }}
    >
      {children}
    </button>
  );
}

function ErrorPill({ message }: { message: string }) {
  const { tokens } = useTheme();
  return (
    <div
      role="alert"
      data-login-error=""
      style={{
        padding: '6px 12px',
        borderRadius: 9999,
        background: tokens.accents.red,
        textAlign: 'center',
        overflowWrap: 'anywhere',
      }}
    >
      <Text variant="subheadline" color={tokens.labels.white}>
        {message}
      </Text>
    </div>
  );
}

/** The sign-in page: the Velcor ID button, the legal links and the last failure. */
export function LoginScreen() {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const navigate = useNavigate();
  const [query] = useSearchParams();
  const session = useAuthSession();
  const signIn = useSignIn();
  const authenticated = session.data?.isAuthenticated === true;
  const drawn = session.isSuccess && !authenticated;

  // The sign-in library arrives once the page is drawn, before the button is pressed.
  useEffect(() => {
    if (drawn) prefetchAuthClient();
  }, [drawn]);

  useEffect(() => {
    if (authenticated) {
      void navigate('/', { replace: true });
    }
  }, [authenticated, navigate]);

  // The start's own view stays while the sign-in state is read: no spinner flashes before the page.
  if (session.isPending) {
    return <LoadingView />;
  }
  if (authenticated) {
    return null;
  }
  const error = signIn.error?.message ?? query.get('error');

  return (
    <main
      data-screen="login"
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        height: '100%',
        padding: 24,
        overflow: 'auto',
        color: tokens.labels.primary,
      }}
    >
      <div
        style={{
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          gap: 24,
          width: '100%',
          maxWidth: 280,
          textAlign: 'center',
        }}
      >
        <img src="/velcor-logo.svg" alt={t('login.logoAlt')} width={100} height={100} />
        <Text as="h1" variant="title3" bold style={{ margin: 0 }}>
          {t('login.title')}
        </Text>
        <Text as="p" variant="footnote" color={tokens.labels.secondary} style={{ margin: 0 }}>
          <Trans
            i18nKey="login.description"
            components={{
              termsLink: <LegalLink url={TERMS_URL} kind="terms" />,
              privacyLink: <LegalLink url={PRIVACY_URL} kind="privacy" />,
            }}
          />
        </Text>
        <Button
          variant="primary"
          size="l"
          fullWidth
          title={t('login.button')}
          disabled={!CONFIG_USABLE}
          loading={signIn.isPending}
          onPress={() => signIn.mutate()}
        />
        {signIn.isPending ? (
          <Button variant="neutral" size="m" title={t('login.cancel')} onPress={signIn.cancel} />
        ) : null}
        {error ? <ErrorPill message={error} /> : null}
      </div>
    </main>
  );
}
