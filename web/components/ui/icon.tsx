import {
  ArrowDown,
  ArrowUp,
  Bell,
  ChartBar,
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  ChevronUp,
  Copy,
  Ellipsis,
  ImageOff,
  Info,
  Languages,
  LogOut,
  Palette,
  Paperclip,
  Plus,
  RefreshCw,
  Search,
  Send,
  Settings,
  SlidersHorizontal,
  Sparkles,
  SquarePen,
  TriangleAlert,
  User,
  Vibrate,
  X,
} from 'lucide-react';
import type { ComponentType, CSSProperties } from 'react';
import { useTheme } from '@/lib/theme';
import { AgentGlyph, AgentsGlyph, CatalogGlyph, type GlyphProps } from './kit-glyphs';

const ICONS = {
  ChevronLeft,
  ChevronRight,
  ChevronUp,
  ChevronDown,
  Search,
  X,
  Paperclip,
  Plus,
  RefreshCw,
  Settings,
  Bell,
  Info,
  Languages,
  ImageOff,
  LogOut,
  TriangleAlert,
  ChartBar,
  Palette,
  User,
  Ellipsis,
  ArrowUp,
  ArrowDown,
  Send,
  Copy,
  Sparkles,
  SlidersHorizontal,
  Vibrate,
  SquarePen,
  Agent: AgentGlyph,
  Agents: AgentsGlyph,
  Catalog: CatalogGlyph,
} satisfies Record<string, ComponentType<GlyphProps>>;

export type IconName = keyof typeof ICONS;

export const ICON_NAMES = Object.keys(ICONS) as IconName[];

export interface IconProps {
  name: IconName;
  /** Edge length in px. */
  size?: number | undefined;
  /** Stroke colour; defaults to the primary label colour. */
  color?: string | undefined;
  style?: CSSProperties | undefined;
  'aria-label'?: string | undefined;
}

/** A line icon on the 24 × 24 grid: stroke width 2, round caps and joins. */
export function Icon({ name, size = 16, color, style, 'aria-label': label }: IconProps) {
  const { tokens } = useTheme();
  const Glyph: ComponentType<GlyphProps> = ICONS[name];
  return (
    <Glyph
      data-icon={name}
      size={size}
      color={color ?? tokens.labels.primary}
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      style={{ flexShrink: 0, display: 'block', ...style }}
      {...(label
        ? { role: 'img', 'aria-label': label, 'aria-hidden': false }
        : { 'aria-hidden': true })}
    />
  );
}
