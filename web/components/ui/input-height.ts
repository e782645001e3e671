export const INPUT_LINE_HEIGHT = 20;
export const INPUT_MIN_HEIGHT = 40;
export const INPUT_MAX_HEIGHT = 200;

/** Height of the chat text field for content `contentHeight` px tall: whole lines, 40 to 200 px. */
export function inputHeight(contentHeight: number): number {
  const lines = Math.max(1, Math.round(contentHeight / INPUT_LINE_HEIGHT));
  return Math.min(Math.max(INPUT_LINE_HEIGHT * lines, INPUT_MIN_HEIGHT), INPUT_MAX_HEIGHT);
}
