import { ScreenPlaceholder } from '@/components/screen-placeholder';

export function OAuthReturnScreen() {
  return <ScreenPlaceholder screen="oauth-return" />;
}
