import { invokeQuietly } from '../bridge';

/** A tactile pulse from the shell, only while the tactile-feedback setting is on. */
export async function triggerHapticFeedback(enabled: boolean): Promise<void> {
  if (enabled) {
    await invokeQuietly('haptic_feedback');
  }
}
