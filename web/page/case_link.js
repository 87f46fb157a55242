// A case in a link: the nine field texts in the fragment of a link to the page,
// "#a=…&b=…&c=…&d=…&f=…&g=…&X1=…&Y1=…&N=…", encoded as URLSearchParams encodes them
// (UTF-8, "+" for a blank, every text as typed). The format is public: a later page reads
// every link that an earlier one wrote. A fragment never reaches the server.
import { kCaseFields } from './shell_constants.js';

// The fragment, without "#", for texts by field id (EditA...); a missing text is empty.
export function caseFragment(texts) {
  return new URLSearchParams(kCaseFields.map(([id, key]) => [key, texts[id] ?? ''])).toString();
}

// A link to the page at `href` (its query and fragment dropped) that carries the texts.
export function caseLink(texts, href) {
  const url = new URL(href);
  url.search = '';
  url.hash = caseFragment(texts);
  return url.href;
}

// One name or value of the fragment, or null where it does not decode: a "%" without two
// hex digits, or bytes that are no UTF-8.
function decoded(text) {
  try {
    return decodeURIComponent(text.replaceAll('+', ' '));
  } catch (error) {
    if (error instanceof URIError) return null;
    throw error;
  }
}

// The texts by field id that a fragment (with or without "#") carries, as URLSearchParams
// reads them: the first of a repeated key counts, unknown keys are ignored, a missing key
// gives no text. Null where any part does not decode: then nothing is taken from it.
export function readCaseFragment(fragment) {
  const body = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  const ids = new Map(kCaseFields.map(([id, key]) => [key, id]));
  const texts = {};
  for (const part of body.split('&')) {
    if (part === '') continue;
    const equals = part.indexOf('=');
    const key = decoded(equals < 0 ? part : part.slice(0, equals));
    const value = decoded(equals < 0 ? '' : part.slice(equals + 1));
    if (key === null || value === null) return null;
    const id = ids.get(key);
    if (id !== undefined && !Object.hasOwn(texts, id)) texts[id] = value;
  }
  return texts;
}
