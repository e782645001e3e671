export {
  ELIDED_ARRAY,
  ELIDED_OBJECT,
  ELISION,
  boundedJson,
  jsonText,
  type JsonBounds,
  type JsonTextBounds,
} from './bounded-json';
export { sameJson } from './same-json';
