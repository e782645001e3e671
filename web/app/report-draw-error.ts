/** Logs what failed to draw, naming where. */
export function report(where: string) {
  return (error: unknown) => console.error(`[Orlune] ${where} could not be drawn:`, error);
}
