// Reading A2A parts and messages from an agent, which may send anything.
export type JsonObject = Record<string, unknown>;

export function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function asString(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

export function partsOf(message: unknown): JsonObject[] {
  if (!isObject(message) || !Array.isArray(message.parts)) return [];
  return message.parts.filter(isObject);
}

export function isTextPart(part: JsonObject): boolean {
  return part.kind === 'text' && typeof part.text === 'string';
}

/** A text part is thinking text unless its metadata marks it `adkThought: false`. */
export function isThinkingPart(part: JsonObject): boolean {
  if (!isTextPart(part)) return false;
  const metadata = part.metadata;
  if (!isObject(metadata)) return true;
  return !(metadata.adkThought === false || metadata.adk_thought === false);
}

export function textOfParts(
  parts: JsonObject[],
  which: (part: JsonObject) => boolean = () => true,
): string {
  return parts
    .filter((part) => isTextPart(part) && which(part))
    .map((part) => part.text as string)
    .join('');
}

export function dataObjects(parts: JsonObject[]): JsonObject[] {
  return parts
    .filter((part) => part.kind === 'data' && isObject(part.data))
    .map((part) => part.data as JsonObject);
}

const TOOL_APPROVAL_TYPES = new Set(['tool-approval', 'ToolApproval', 'toolApproval']);

export function toolApprovalRequest(parts: JsonObject[]): JsonObject | undefined {
  return dataObjects(parts).find((data) => TOOL_APPROVAL_TYPES.has(data.type as string));
}
