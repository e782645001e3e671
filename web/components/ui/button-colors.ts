import type { Tokens } from '@/lib/theme';
import { darken, fade } from './color';

export type ButtonVariant =
  'neutral' | 'primary' | 'secondary' | 'destructive' | 'ghost' | 'ghost-neutral' | 'borderless';

export type ButtonState = 'idle' | 'hovered' | 'pressed' | 'disabled';

export interface ButtonColors {
  background: string;
  label: string;
}

const IDLE: Record<ButtonVariant, (tokens: Tokens) => ButtonColors> = {
  neutral: (t) => ({ background: t.fillsOpaque.tertiary, label: t.labels.primary }),
  primary: (t) => ({ background: t.controls.tint, label: t.labels.white }),
  secondary: (t) => ({ background: t.controls.tintLight, label: t.accents.brand }),
  destructive: (t) => ({
    background: t.controls.destructiveRed,
    label: t.controls.destructiveLabel,
  }),
  ghost: (t) => ({ background: t.transparent, label: t.accents.brand }),
  'ghost-neutral': (t) => ({ background: t.transparent, label: t.labels.primary }),
  borderless: (t) => ({ background: t.transparent, label: t.accents.brand }),
};

/** Hovered → pressed → disabled derived from one base colour. */
function stateOf(base: string, state: ButtonState): string {
  switch (state) {
    case 'idle':
    case 'hovered':
      return base;
    case 'pressed':
      return darken(base, 0.2);
    case 'disabled':
      return fade(base);
  }
}

function background(variant: ButtonVariant, state: ButtonState, tokens: Tokens): string {
  const idle = IDLE[variant](tokens).background;
  switch (variant) {
    case 'ghost':
    case 'ghost-neutral':
      return tokens.transparent;
    case 'borderless':
      return state === 'idle' ? idle : stateOf(tokens.controls.tint, state);
    default:
      if (state === 'hovered') {
        return darken(idle, 0.1);
      }
      return stateOf(idle, state);
  }
}

function label(variant: ButtonVariant, state: ButtonState, tokens: Tokens): string {
  const idle = IDLE[variant](tokens).label;
  if (state === 'idle') {
    return idle;
  }
  switch (variant) {
    case 'neutral':
      return stateOf(tokens.fillsVibrant.primary, state);
    case 'borderless':
      return stateOf(tokens.labels.white, state);
    case 'ghost':
    case 'ghost-neutral':
      return state === 'disabled' ? fade(idle) : idle;
    default:
      return stateOf(idle, state);
  }
}

/** Background and label colour of a button in one state. */
export function buttonColors(
  variant: ButtonVariant,
  state: ButtonState,
  tokens: Tokens,
): ButtonColors {
  return { background: background(variant, state, tokens), label: label(variant, state, tokens) };
}
