import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, Row, Skeleton, Text, type AvatarSize } from '@/components/ui';
import { useTheme } from '@/lib/theme';
import { useAuthSession } from '@/features/auth';
import { profileName, profilePicture } from './profile-claims';

export interface ProfileEntryProps {
  id: string;
  avatarSize?: AvatarSize | undefined;
  selected?: boolean | undefined;
  onPress?: (() => void) | undefined;
  /** Opaque background while selected; the secondary fill without one. */
  background?: string | undefined;
}

const PICTURE_PX = 32;

function ProfileAvatar({
  src,
  alt,
  size,
}: {
  src: string | undefined;
  alt: string;
  size: AvatarSize;
}) {
  const { tokens } = useTheme();
  // A picture that failed once stays replaced for the rest of the entry's life.
  const [failed, setFailed] = useState(false);
  return (
    <span
      data-avatar={size}
      style={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        flexShrink: 0,
        width: PICTURE_PX,
        height: PICTURE_PX,
        borderRadius: '50%',
        overflow: 'hidden',
      }}
    >
      {src && !failed ? (
        <img
          src={src}
          alt={alt}
          width={PICTURE_PX}
          height={PICTURE_PX}
          onError={() => setFailed(true)}
          style={{ objectFit: 'cover', display: 'block' }}
        />
      ) : (
        <Icon name="User" size={20} color={tokens.labels.primary} />
      )}
    </span>
  );
}

/** The signed-in user's avatar and name; a button that opens the settings. */
export function ProfileEntry({
  id,
  avatarSize = 'xs',
  selected = false,
  onPress,
  background,
}: ProfileEntryProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const session = useAuthSession();

  if (session.isPending) {
    return (
      <div data-profile-entry={id} data-state="loading">
        <Skeleton height={46} radius={12} />
      </div>
    );
  }

  const profile = session.data?.profile;
  const name = profileName(profile);

  return (
    <Row
      variant="item"
      data-profile-entry={id}
      role="button"
      tabIndex={0}
      // The name read out starts with the name shown, so speaking what one sees finds the entry.
      aria-label={name === '' ? t('settings.open') : t('settings.openProfile', { name })}
      aria-pressed={selected}
      selected={selected}
      selectedFill={background ?? tokens.fillsOpaque.secondary}
      onPress={onPress}
    >
      <ProfileAvatar
        src={profilePicture(profile)}
        alt={typeof profile?.name === 'string' ? profile.name : ''}
        size={avatarSize}
      />
      <Text variant="subheadline" role="label" numberOfLines={1} style={{ minWidth: 0 }}>
        {name}
      </Text>
    </Row>
  );
}
