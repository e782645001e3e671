// The HTTP+JSON binding defines a part's `metadata` and a file part's `name`, but the library's
// converters for that binding drop both, in requests and in answers. The agents host puts them
// back: a request's extras are read from its body and laid onto the message the agent gets, and
// every answer written for a request is completed from the A2A object it was made from (the
// request handler records those objects, in order, in this request's store).
import { AsyncLocalStorage } from 'node:async_hooks';

const calls = new AsyncLocalStorage();

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

/** Records an A2A object (result or stream event) that the current HTTP+JSON answer is made from. */
export function recordRestResult(value) {
  calls.getStore()?.results.push(value);
}

/** The part extras that the body of the current HTTP+JSON send carried, by part index. */
export function restRequestExtras() {
  return calls.getStore()?.requestParts;
}

/** Lays the given extras onto a message's parts (metadata, file name), in place. */
export function applyPartExtras(message, extras) {
  if (!Array.isArray(extras) || !Array.isArray(message?.parts)) return;
  message.parts.forEach((part, i) => {
    const extra = extras[i];
    if (!extra) return;
    if (extra.metadata) part.metadata = extra.metadata;
    if (extra.name !== undefined && part.kind === 'file' && isObject(part.file)) part.file.name = extra.name;
  });
}

function requestPartExtras(body) {
  const content = (body?.message ?? body?.request)?.content;
  if (!Array.isArray(content)) return undefined;
  return content.map((part) => ({
    metadata: isObject(part?.metadata) ? part.metadata : undefined,
    name: isObject(part?.file) && typeof part.file.name === 'string' ? part.file.name : undefined,
  }));
}

function patchParts(protoParts, parts) {
  if (!Array.isArray(protoParts) || !Array.isArray(parts)) return;
  parts.forEach((part, i) => {
    const proto = protoParts[i];
    if (!isObject(proto) || !isObject(part)) return;
    if (isObject(part.metadata)) proto.metadata = part.metadata;
    if (part.kind === 'file' && typeof part.file?.name === 'string' && isObject(proto.file)) proto.file.name = part.file.name;
  });
}

const patchMessage = (proto, message) => patchParts(proto?.content, message?.parts);

function patchTask(proto, task) {
  patchMessage(proto?.status?.message, task.status?.message);
  (task.history ?? []).forEach((m, i) => patchMessage(proto?.history?.[i], m));
  (task.artifacts ?? []).forEach((a, i) => patchParts(proto?.artifacts?.[i]?.parts, a?.parts));
}

/** Completes one answer of the binding (stream event, send result or task) from its A2A object. */
function withPartExtras(proto, value) {
  if (!isObject(proto) || !isObject(value)) return proto;
  if (proto.task) patchTask(proto.task, value);
  else if (proto.message) patchMessage(proto.message, value);
  else if (proto.statusUpdate) patchMessage(proto.statusUpdate.status?.message, value.status?.message);
  else if (proto.artifactUpdate) patchParts(proto.artifactUpdate.artifact?.parts, value.artifact?.parts);
  else if (value.kind === 'task') patchTask(proto, value);
  return proto;
}

/** Runs the library's HTTP+JSON router for one request with the part extras kept both ways. */
export function keepPartExtras(rest) {
  return (req, res, next) => {
    const store = { results: [], requestParts: requestPartExtras(req.body) };
    const write = res.write.bind(res);
    res.write = (chunk, ...rest) => {
      if (typeof chunk === 'string' && chunk.startsWith('data: ') && store.results.length) {
        const value = store.results.shift();
        try {
          chunk = `data: ${JSON.stringify(withPartExtras(JSON.parse(chunk.slice(6)), value))}\n\n`;
        } catch {
          // not an event this module made; it goes out as it is
        }
      }
      return write(chunk, ...rest);
    };
    const json = res.json.bind(res);
    res.json = (body) => json(res.statusCode < 300 && store.results.length ? withPartExtras(body, store.results.shift()) : body);
    calls.run(store, () => rest(req, res, next));
  };
}
