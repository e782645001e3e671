import {
  useEffect,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import { useTranslation } from 'react-i18next';
import { FONT_FAMILY, useTheme } from '@/lib/theme';
import { withAlpha } from './color';
import { Icon } from './icon';
import { ensureKitStyles } from './kit-styles';
import { useExpandOnClick } from './use-expand-on-click';

export type SearchSize = 's' | 'm' | 'xl' | 'standard' | 'large';
export type SearchRadius = 'default' | 'rounded' | 'pill';

const SIZES = {
  s: { height: 30, vertical: 5, font: 13, left: 10, right: 8 },
  m: { height: 36, vertical: 10, font: 16, left: 12, right: 8 },
  xl: { height: 48, vertical: 14, font: 17, left: 14, right: 10 },
} as const;
const SIZE_ALIASES: Record<SearchSize, keyof typeof SIZES> = {
  s: 's',
  m: 'm',
  standard: 'm',
  xl: 'xl',
  large: 'xl',
};

export interface SearchProps {
  value: string;
  onChangeText: (value: string) => void;
  placeholder?: string | undefined;
  size?: SearchSize | undefined;
  radius?: SearchRadius | undefined;
  liquid?: boolean | undefined;
  /** Replaces the magnifier. */
  prefix?: ReactNode;
  /** Show the clear cross while focused or not empty; on by default. */
  clearable?: boolean | undefined;
  /** Start as a round button that springs open when pressed. */
  expandOnClick?: boolean | undefined;
  onSubmit?: ((value: string) => void) | undefined;
  /** Keys pressed in the field, before its own handling (Enter submits). */
  onKeyDown?: ((event: KeyboardEvent<HTMLInputElement>) => void) | undefined;
  onFocus?: (() => void) | undefined;
  onBlur?: (() => void) | undefined;
  autoFocus?: boolean | undefined;
  'aria-label'?: string | undefined;
  clearLabel?: string | undefined;
}

export function Search({
  value,
  onChangeText,
  placeholder,
  size = 'm',
  radius = 'default',
  liquid = false,
  prefix,
  clearable = true,
  expandOnClick = false,
  onSubmit,
  onKeyDown,
  onFocus,
  onBlur,
  autoFocus,
  'aria-label': ariaLabel,
  clearLabel,
}: SearchProps) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const metrics = SIZES[SIZE_ALIASES[size]];
  const input = useRef<HTMLInputElement>(null);
  const [focused, setFocused] = useState(false);
  const { openness, closed, expand, ...expansion } = useExpandOnClick(expandOnClick, () =>
    input.current?.focus(),
  );

  useEffect(ensureKitStyles, []);

  const radiusPx = closed || radius === 'pill' ? metrics.height / 2 : radius === 'rounded' ? 16 : 8;
  const showClear = clearable && !closed && (focused || value !== '');
  const width = expandOnClick
    ? `calc(${metrics.height}px + (100% - ${metrics.height}px) * ${openness})`
    : '100%';

  return (
    <div
      data-search=""
      data-state={expandOnClick ? (closed ? 'closed' : 'open') : undefined}
      data-focused={focused || undefined}
      style={{
        position: 'relative',
        display: 'flex',
        alignItems: 'center',
        gap: closed ? 0 : 6,
        width,
        height: metrics.height,
        boxSizing: 'border-box',
        padding: closed
          ? 0
          : `${metrics.vertical}px ${metrics.right}px ${metrics.vertical}px ${metrics.left}px`,
        justifyContent: closed ? 'center' : undefined,
        borderRadius: radiusPx,
        background: liquid ? 'transparent' : tokens.fillsVibrant.quinary,
        border: `${focused ? 2 : 1}px solid ${tokens.grays.gray}`,
        boxShadow: focused ? tokens.boxShadow.focusRingPrimary : undefined,
        overflow: 'hidden',
      }}
    >
      <span style={{ flexShrink: 0, display: 'flex' }}>
        {prefix ?? <Icon name="Search" size={14} color={tokens.labels.secondary} />}
      </span>
      <input
        ref={input}
        className="orlune-kit-field"
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={ariaLabel ?? placeholder}
        autoFocus={autoFocus}
        tabIndex={closed ? -1 : undefined}
        onChange={(event) => onChangeText(event.target.value)}
        onKeyDown={(event) => {
          onKeyDown?.(event);
          if (event.key === 'Enter') {
            onSubmit?.(value);
          }
        }}
        onFocus={() => {
          expansion.onFocus();
          setFocused(true);
          onFocus?.();
        }}
        onBlur={() => {
          setFocused(false);
          onBlur?.();
          expansion.onBlur();
        }}
        style={
          {
            flex: closed ? '0 0 0px' : 1,
            minWidth: 0,
            opacity: closed ? 0 : 1,
            border: 'none',
            outline: 'none',
            background: 'transparent',
            padding: 0,
            fontFamily: FONT_FAMILY,
            fontSize: metrics.font,
            color: tokens.labelsVibrant.primary,
            caretColor: tokens.accents.brand,
            '--orlune-placeholder': tokens.labelsVibrant.tertiary,
            '--orlune-selection': withAlpha(tokens.accents.brand, 0.3),
          } as CSSProperties
        }
      />
      {showClear ? (
        <button
          type="button"
          aria-label={clearLabel ?? t('labels.clear')}
          // Keep the focus in the field while clearing.
          onPointerDown={(event) => event.preventDefault()}
          onClick={() => {
            onChangeText('');
            input.current?.focus();
          }}
          style={{
            display: 'flex',
            flexShrink: 0,
            padding: 0,
            border: 'none',
            background: 'transparent',
            cursor: 'pointer',
          }}
        >
          <Icon name="X" size={14} color={tokens.labels.tertiary} />
        </button>
      ) : null}
      {closed ? (
        <button
          type="button"
          aria-label={ariaLabel ?? placeholder}
          data-expand=""
          onClick={expand}
          style={{
            position: 'absolute',
            inset: 0,
            border: 'none',
            background: 'transparent',
            cursor: 'pointer',
          }}
        />
      ) : null}
    </div>
  );
}
