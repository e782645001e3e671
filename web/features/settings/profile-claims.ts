import type { UserProfile } from '@/lib/auth';

function claim(profile: UserProfile | null | undefined, name: string): string {
  const value = profile?.[name];
  return typeof value === 'string' ? value.trim() : '';
}

/** Given and family name joined by a space; else the e-mail address; else nothing. */
export function profileName(profile: UserProfile | null | undefined): string {
  const name = [claim(profile, 'given_name'), claim(profile, 'family_name')]
    .filter((part) => part !== '')
    .join(' ');
  return name !== '' ? name : claim(profile, 'email');
}

export function profilePicture(profile: UserProfile | null | undefined): string | undefined {
  const picture = claim(profile, 'picture');
  return picture === '' ? undefined : picture;
}
