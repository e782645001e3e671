import { ScreenPlaceholder } from '../../../components/screen-placeholder';

export function OAuthReturnPage() {
  return <ScreenPlaceholder screen="oauth-return" />;
}
