// The grid of the catalogue page: cards laid out lazily, the sentinel that asks for the next page,
// placeholder cards while a page loads and the state view of an empty or failed list.
import { useEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Icon, Skeleton } from '@/components/ui';
import { useTheme } from '@/lib/theme';
import { Text } from '@/components/ui';

export const CARD_MIN_WIDTH_PX = 245;
export const ASSUMED_CARD_HEIGHT_PX = 260;
export const SENTINEL_MARGIN_PX = 20;
export const PLACEHOLDER_CARDS = 3;

export type CatalogueState = 'error' | 'notFound' | 'noData';

/**
 * Which state view replaces the cards: error when the read failed; else, with nothing loading
 * and no entries, not found when a search is given and no data otherwise; none while entries
 * are shown or a page loads.
 */
export function catalogueState(list: {
  isError: boolean;
  isLoading: boolean;
  count: number;
  search: string;
}): CatalogueState | undefined {
  if (list.isError && list.count === 0) return 'error';
  if (list.isLoading || list.count > 0) return undefined;
  return list.search !== '' ? 'notFound' : 'noData';
}

/** The scrolling element of the page, which the lazy cards and the sentinel watch. */
export type ScrollRoot = RefObject<HTMLElement | null>;

function useInView(
  target: RefObject<Element | null>,
  root: ScrollRoot,
  margin: number,
  onChange: (inView: boolean) => void,
): void {
  const callback = useRef(onChange);
  useEffect(() => {
    callback.current = onChange;
  });
  useEffect(() => {
    const element = target.current;
    if (!element || typeof IntersectionObserver === 'undefined') {
      callback.current(true);
      return;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        const entry = entries[entries.length - 1];
        if (entry) callback.current(entry.isIntersecting);
      },
      { root: root.current, rootMargin: `${margin}px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [target, root, margin]);
}

/**
 * A card laid out lazily: until it comes near the view the engine skips its layout and painting
 * and holds its place at the assumed height (then at its last measured one).
 */
export function LazyCard({ children }: { children: ReactNode }) {
  return (
    <div
      data-lazy-card=""
      style={{
        contentVisibility: 'auto',
        containIntrinsicSize: `auto ${ASSUMED_CARD_HEIGHT_PX}px`,
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      {children}
    </div>
  );
}

/** An invisible line after the last card; within 20 px of the view it asks for more. */
export function PageSentinel({ root, onReached }: { root: ScrollRoot; onReached: () => void }) {
  const line = useRef<HTMLDivElement>(null);
  const [inView, setInView] = useState(false);
  useInView(line, root, SENTINEL_MARGIN_PX, setInView);
  useEffect(() => {
    if (inView) onReached();
  });
  return <div ref={line} data-page-sentinel="" aria-hidden="true" style={{ height: 1 }} />;
}

export function PlaceholderCard() {
  const { tokens } = useTheme();
  return (
    <div
      data-placeholder-card=""
      aria-hidden="true"
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
        padding: 20,
        borderRadius: 20,
        background: tokens.backgrounds.level2,
        boxShadow: tokens.boxShadow.level1,
      }}
    >
      <Skeleton width={52} height={52} radius={12} />
      <Skeleton width="60%" height={18} />
      <Skeleton height={14} />
      <Skeleton width="80%" height={14} />
      <Skeleton width="40%" height={12} />
      <Skeleton height={44} radius={22} />
    </div>
  );
}

export function CardGrid({ children }: { children: ReactNode }) {
  return (
    <div
      data-card-grid=""
      style={{
        display: 'grid',
        gridTemplateColumns: `repeat(auto-fill, minmax(${CARD_MIN_WIDTH_PX}px, 1fr))`,
        gap: 12,
        padding: 16,
      }}
    >
      {children}
    </div>
  );
}

const STATE_TEXTS = {
  error: 'catalog.error',
  notFound: 'catalog.notFound',
  noData: 'catalog.noData',
} as const;

/** Replaces the cards of an empty or failed list; spans the grid. */
export function CatalogueStateView({
  state,
  onRetry,
}: {
  state: CatalogueState;
  onRetry: () => void;
}) {
  const { t } = useTranslation();
  const { tokens } = useTheme();
  const base = STATE_TEXTS[state];
  const button =
    state === 'error'
      ? t('catalog.error.button')
      : state === 'noData'
        ? t('catalog.noData.button')
        : undefined;
  return (
    <div
      data-catalogue-state={state}
      {...(state === 'error'
        ? { role: 'alert' }
        : { role: 'status', 'aria-live': 'polite' as const })}
      style={{
        gridColumn: '1 / -1',
        minHeight: 280,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        textAlign: 'center',
        padding: 24,
      }}
    >
      <div
        style={{
          width: 56,
          height: 56,
          borderRadius: '50%',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: tokens.controls.tintLight,
          marginBottom: 8,
        }}
      >
        <Icon name="Agents" size={28} color={tokens.controls.tint} />
      </div>
      <Text variant="title3" role="label" bold>
        {t(`${base}.title`)}
      </Text>
      <Text variant="subheadline" role="secondary" style={{ maxWidth: 360 }}>
        {t(`${base}.description`)}
      </Text>
      {button ? (
        <div style={{ marginTop: 8 }}>
          <Button
            title={button}
            variant="primary"
            size="m"
            rounded
            {...(state === 'error' ? { onPress: onRetry } : {})}
          />
        </div>
      ) : null}
    </div>
  );
}
