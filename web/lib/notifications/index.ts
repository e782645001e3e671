export {
  NOTIFICATION_ACTIVATED_EVENT,
  NOTIFICATION_BODY_MAX,
  NOTIFICATION_TITLE_MAX,
  agentNotificationId,
  chatNotificationId,
  currentAttention,
  notifyDesktop,
  onNotificationActivated,
  shorten,
  withdrawDesktopNotification,
  type Attention,
  type DesktopNotification,
} from './desktop-notifications';
export { useWithdrawOnAttention } from './use-withdraw-on-attention';
