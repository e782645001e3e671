import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  GlassSurface,
  ModalLayer,
  Row,
  ROVING_ITEM,
  Search,
  Text,
  useRovingFocus,
} from '@/components/ui';
import { CategoryAvatar } from '@/features/agents';
import { useReducedMotion } from '@/lib/theme';
import { chatSearchSections, type DateLanguage, type SectionTitle } from './chat-search-rows';
import { useChatSearch } from './sidebar-chats';

const HIDE_MS = 150;

export interface ChatSearchDialogProps {
  open: boolean;
  onClose: () => void;
  /** Called with the chosen chat's route once the dialog has finished hiding. */
  onNavigate: (href: string) => void;
  search: string;
  onSearchChange: (search: string) => void;
}

function ResultRow({ name, onPress }: { name: string; onPress: () => void }) {
  return (
    <Row
      as="button"
      variant="result"
      data-chat-search-row=""
      {...{ [ROVING_ITEM]: '' }}
      onPress={onPress}
    >
      <CategoryAvatar name={name} size="xxs" />
      <Text variant="subheadline" role="label" numberOfLines={1} style={{ minWidth: 0 }}>
        {name}
      </Text>
    </Row>
  );
}

/** Finds a chat among all of the project's chats, grouped by day. */
export function ChatSearchDialog({
  open,
  onClose,
  onNavigate,
  search,
  onSearchChange,
}: ChatSearchDialogProps) {
  const { t, i18n } = useTranslation();
  const reducedMotion = useReducedMotion();
  const query = useChatSearch(search, open);
  const chosen = useRef<string | null>(null);
  // The results are one Tab stop; Down from the search field goes to them.
  const { attach: attachResults, ...results } = useRovingFocus<HTMLDivElement>();
  // Rendered from opening until the hiding has finished.
  const [shown, setShown] = useState(open);
  const [previousOpen, setPreviousOpen] = useState(open);
  if (open !== previousOpen) {
    setPreviousOpen(open);
    if (open) setShown(true);
  }

  useEffect(() => {
    if (open || !shown) {
      return;
    }
    const timer = setTimeout(
      () => {
        setShown(false);
        const href = chosen.current;
        chosen.current = null;
        if (href !== null) {
          onNavigate(href);
        }
      },
      reducedMotion ? 0 : HIDE_MS,
    );
    return () => clearTimeout(timer);
  }, [open, shown, reducedMotion, onNavigate]);

  useEffect(() => {
    if (!open) {
      return;
    }
    window.addEventListener('popstate', onClose);
    return () => window.removeEventListener('popstate', onClose);
  }, [open, onClose]);

  const language: DateLanguage = i18n.language === 'en' ? 'en' : 'ru';
  const sections = useMemo(
    () => chatSearchSections(query.data?.items ?? [], new Date(), language),
    [query.data, language],
  );

  if (!shown || typeof document === 'undefined') {
    return null;
  }

  const title = (section: SectionTitle) =>
    section.kind === 'date' ? section.text : t(`searchChats.sections.${section.kind}`);
  const hasRows = sections.length > 0;

  return (
    <ModalLayer
      onDismiss={onClose}
      backdropAttribute="data-chat-search-backdrop"
      backdropStyle={{ zIndex: 1050, background: 'transparent' }}
      aria-label={t('sidebar.search.placeholder')}
      data-state={open ? 'open' : 'closed'}
      style={{
        width: 'min(640px, 90vw)',
        height: 'min(440px, 80vh)',
        opacity: open ? 1 : 0,
        transition: reducedMotion ? 'none' : `opacity ${HIDE_MS}ms`,
      }}
    >
      <GlassSurface
        radius={26}
        style={{ height: '100%' }}
        contentStyle={{ display: 'flex', flexDirection: 'column', gap: 12, padding: 12 }}
      >
        <Search
          value={search}
          onChangeText={onSearchChange}
          placeholder={t('sidebar.search.placeholder')}
          radius="pill"
          autoFocus
          onKeyDown={(event) => {
            if (event.key === 'ArrowDown' && results.focusStop()) event.preventDefault();
          }}
        />
        <div
          ref={attachResults}
          onKeyDown={results.onKeyDown}
          onFocus={results.onFocus}
          style={{ flex: 1, minHeight: 0, overflowY: 'auto' }}
        >
          {!hasRows ? (
            <Text variant="subheadline" role="secondary" as="p" style={{ padding: 8 }}>
              {query.isLoading ? t('searchChats.loading') : t('searchChats.empty')}
            </Text>
          ) : (
            sections.map((section) => (
              <section key={section.key} data-chat-search-section={section.key}>
                <Text
                  variant="footnote"
                  role="secondary"
                  as="h3"
                  style={{ padding: '8px 8px 4px' }}
                >
                  {title(section.title)}
                </Text>
                {section.rows.map((row) => (
                  <ResultRow
                    key={row.href}
                    name={row.name}
                    onPress={() => {
                      chosen.current = row.href;
                      onClose();
                    }}
                  />
                ))}
              </section>
            ))
          )}
        </div>
      </GlassSurface>
    </ModalLayer>
  );
}
