// A case in a link: the nine field texts in the fragment of a link to the page,
// "#a=…&b=…&c=…&d=…&f=…&g=…&X1=…&Y1=…&N=…&sep=.", encoded as URLSearchParams encodes
// them (UTF-8, "+" for a blank). "sep" names the decimal separator that the link's numbers
// are written with: the page that opens it writes them with its own, so that they read as
// the same numbers there; every other text is as typed. A link without "sep" holds every
// text as typed. The format is public: a later page reads every link that an earlier one
// wrote. A fragment never reaches the server.
import { kCaseFields, kNoSeparator } from './shell_constants.js';
import { withText } from './core_text.js';

const kMarkKey = 'sep';

// The fragment, without "#", for texts by field id (EditA...); a missing text is empty.
// With a mark, the "sep" key after them.
export function caseFragment(texts, mark = null) {
  const pairs = kCaseFields.map(([id, key]) => [key, texts[id] ?? '']);
  if (mark !== null) pairs.push([kMarkKey, mark]);
  return new URLSearchParams(pairs).toString();
}

// How the core reads a field's number (numberReader): rewrite(id, text, from, to) gives the
// text of field `id`, a real number under the decimal mark `from`, written with `to`
// (either null for the page's own separators), or null where it is no such number.
//
// The texts for a link and the mark its numbers are written with: "." where every number
// reads with "." as it does here, and no text that is none here would read as one with "."
// (a "0.5" typed in a Russian page); else the page's own mark, every text as typed; with
// neither, no mark: the texts as typed, as links without "sep" are.
export function linkTexts(texts, rewrite, ownMark) {
  for (const mark of new Set(['.', ownMark])) {
    const written = {};
    const fits = kCaseFields.every(([id]) => {
      const text = texts[id] ?? '';
      const number = rewrite(id, text, null, mark);
      if (number !== null) written[id] = number;
      else if (rewrite(id, text, mark, mark) === null) written[id] = text;
      else return false;
      return true;
    });
    if (fits) return { texts: written, mark };
  }
  return { texts, mark: null };
}

// A link to the page at `href` (its query and fragment dropped) that carries the texts;
// with a number reader, its numbers written with a mark of their own (linkTexts).
export function caseLink(texts, href, reader = null) {
  const url = new URL(href);
  url.search = '';
  const link = reader ? linkTexts(texts, reader.rewrite, reader.mark) : { texts, mark: null };
  url.hash = caseFragment(link.texts, link.mark);
  return url.href;
}

// The core's reading of numbers, through the page's module (its CaseFieldText), under the
// page's separators (code points): for linkTexts and openedTexts.
export function numberReader(module, separators) {
  const own = [separators.decimal, separators.thousand];
  const marks = (mark) => (mark === null ? own : [mark.codePointAt(0), kNoSeparator]);
  const rewrite = (id, text, from, to) => withText(module, id, (name) =>
    withText(module, text, (t) => {
      const written = module._CaseFieldText(name, t, ...marks(from), ...marks(to));
      return written === 0 ? null : module.UTF8ToString(written);
    }));
  // A language without a decimal separator writes no fraction: its links are in ".".
  const mark = separators.decimal === kNoSeparator ? '.' : String.fromCodePoint(separators.decimal);
  return { rewrite, mark };
}

// The mark that a fragment's numbers are written with: its "sep" key, where that is one
// character; null for a link of texts as typed.
export function caseMark(fragment) {
  const body = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  let mark;
  try {
    mark = new URLSearchParams(body).get(kMarkKey);
  } catch {
    return null;
  }
  return mark !== null && [...mark].length === 1 ? mark : null;
}

// The texts of a link (readCaseFragment's) for the fields of this page: each number written
// with the link's mark rewritten with the page's own separator, every other text as typed.
export function openedTexts(texts, mark, reader) {
  if (mark === null || !reader) return texts;
  return Object.fromEntries(Object.entries(texts).map(
    ([id, text]) => [id, reader.rewrite(id, text, mark, null) ?? text]));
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
