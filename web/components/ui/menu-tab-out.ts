import { tabbable, type FocusableElement } from 'tabbable';

/**
 * Where Tab leaves an open menu for: the menu counts as sitting right after its trigger, so Tab
 * goes to the control after the trigger (round to the first at the end, as a modal's Tab does)
 * and Shift+Tab to the trigger itself. Controls behind a modal are inert and so never chosen.
 * Undefined when the trigger is not a stop of the Tab key.
 */
export function tabOutTarget(
  trigger: FocusableElement,
  menu: HTMLElement,
  backwards: boolean,
): FocusableElement | undefined {
  const controls = tabbable(trigger.ownerDocument.body).filter(
    (control) => !menu.contains(control),
  );
  const index = controls.indexOf(trigger);
  if (index < 0) return undefined;
  return backwards ? trigger : (controls[index + 1] ?? controls[0]);
}
