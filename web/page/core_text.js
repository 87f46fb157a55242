// Texts handed to a core (the run worker's or the shell's): copied into its memory as the
// NUL-terminated UTF-8 its functions take.

// The text's copy in the module's memory; the caller frees it with module._free.
export function copyText(module, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  return pointer;
}

// use(pointer) with the text in the module's memory for the length of the call.
export function withText(module, text, use) {
  const pointer = copyText(module, text);
  try {
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}
