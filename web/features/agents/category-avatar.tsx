import type { ReactNode } from 'react';
import { Avatar, type AvatarSize } from '@/components/ui';
import { appConfig } from '@/lib/app-config';
import { useTheme } from '@/lib/theme';
import { agentCategory, categoryPictureUrl } from './agent-categories';

export interface CategoryAvatarProps {
  /** The agent's technical name; its category picks the picture. */
  name: string;
  size?: AvatarSize | undefined;
  shape?: 'round' | 'square' | undefined;
  /** Shown instead of a picture when the name is empty. */
  icon?: ReactNode;
}

/** An agent's category picture over a soft gradient, round or square (12 px corners). */
export function CategoryAvatar({
  name,
  size = 'auto',
  shape = 'round',
  icon,
}: CategoryAvatarProps) {
  const { tokens } = useTheme();
  const category = name === '' ? undefined : agentCategory(name);
  return (
    <Avatar
      size={size}
      shape={shape}
      style={{
        background: `linear-gradient(135deg, ${tokens.fillsOpaque.secondary}, ${tokens.fillsOpaque.quinary})`,
      }}
    >
      {category ? (
        <img
          data-category={category}
          src={categoryPictureUrl(appConfig.mediaHost, category)}
          alt=""
          draggable={false}
        />
      ) : (
        icon
      )}
    </Avatar>
  );
}

/** A catalogue entry's own picture, else the category avatar of its name. */
export function AgentPicture({
  name,
  pictureUri,
  size = 'l',
  shape = 'square',
}: {
  name: string;
  pictureUri?: string | undefined;
  size?: AvatarSize | undefined;
  shape?: 'round' | 'square' | undefined;
}) {
  if (pictureUri) {
    return <Avatar size={size} shape={shape} src={pictureUri} alt="" />;
  }
  return <CategoryAvatar name={name} size={size} shape={shape} />;
}
