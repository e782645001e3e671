/**
 * The component kit. Markdown view, code block and tool panel pull in the Markdown and
 * highlighting libraries, so they are imported from their own files
 * (`markdown-view`, `code-block`, `tool`) by the screens that need them.
 */
export { AlertDialog, type AlertDialogAction, type AlertDialogProps } from './alert-dialog';
export { AttachmentTile, type MessageAttachment } from './attachment-tile';
export { Avatar, AVATAR_SIZES, type AvatarProps, type AvatarSize } from './avatar';
export { BaseItem, type BaseItemProps } from './base-item';
export { Button, BUTTON_SIZES, type ButtonProps, type ButtonSize } from './button';
export { buttonColors, type ButtonState, type ButtonVariant } from './button-colors';
export { ButtonGroup, type ButtonGroupItem, type ButtonGroupProps } from './button-group';
export { Card, type CardAction, type CardProps } from './card';
export { darken, fade } from './color';
export { FilledGlyph, type FilledGlyphName } from './filled-glyph';
export { GlassContainer, type GlassContainerProps } from './glass-container';
export {
  glassLayers,
  GLASS_MATERIALS,
  type GlassEffect,
  type GlassMaterial,
} from './glass-material';
export { GlassSurface, type GlassSurfaceProps } from './glass-surface';
export { Icon, ICON_NAMES, type IconName, type IconProps } from './icon';
export { IconButton, type IconButtonProps } from './icon-button';
export { inputHeight } from './input-height';
export { ensureKitStyles, KIT_STYLE_IDS } from './kit-styles';
export { ListItem, type ListItemProps } from './list-item';
export { Menu, type MenuEntry, type MenuProps } from './menu';
export { MessageBubble, type MessageBubbleProps } from './message-bubble';
export { MessageInput, type MessageInputProps } from './message-input';
export type { FileTransferKind } from './drop-zone';
export { ModalLayer, type ModalLayerProps } from './modal-layer';
export { PagingSentinel, type PagingSentinelProps } from './paging-sentinel';
export { Row, RowText, type RowProps, type RowVariant } from './row';
export { isMenuKey, ROW_MENU_KEYS } from './row-menu-key';
export { RowMore, type RowMoreProps } from './row-more';
export { ScrollArea, type ScrollAreaProps, type ScrollBars } from './scroll-area';
export { Search, type SearchProps } from './search';
export { SegmentedControl, type Segment, type SegmentedControlProps } from './segmented-control';
export {
  SIDEBAR_PANEL_WIDTH_PX,
  SidebarPanel,
  type SidebarEntry,
  type SidebarItem,
  type SidebarPanelProps,
} from './sidebar-panel';
export { Skeleton, type SkeletonProps } from './skeleton';
export { Slider, type SliderProps } from './slider';
export { Spinner, type SpinnerProps } from './spinner';
export { StatusDot, type AccentName, type StatusDotProps } from './status-dot';
export { SunLoader, type SunLoaderProps, type SunLoaderSize } from './sun-loader';
export { MIN_OPACITY, SUN_RAYS_COUNT, sunRayOpacity } from './sun-loader-opacity';
export { Stack, type StackGap, type StackProps } from './stack';
export { Switch, type SwitchProps, type SwitchSize } from './switch';
export { Text, type TextProps } from './text';
export { Thumbnail, type ThumbnailProps } from './thumbnail';
export { ROVING_ITEM, useRovingFocus, type RovingFocus } from './use-roving-focus';
