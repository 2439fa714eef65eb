// Names travel to the game in the Windows ANSI code page (1252): what it can
// store, and text to bytes and back.
const decoder = new TextDecoder('windows-1252');

function byteOf(code) {
  if (code >= 0x20 && code < 0x7F) return code;
  if (code >= 0xA0 && code <= 0xFF) return code;
  const high = Shared.HighControls.indexOf(code);
  return code !== 0 && high >= 0 ? 0x80 + high : -1;
}

// The characters of `text` the code page can store, in order.
function storable(text) {
  return Array.from(text).filter((c) => byteOf(c.codePointAt(0)) >= 0).join('');
}

Object.assign(QV, {
  from1252(bytes) { return decoder.decode(bytes); },
  to1252(text) {
    const bytes = [];
    for (const c of text) {
      const byte = byteOf(c.codePointAt(0));
      bytes.push(byte >= 0 ? byte : 0x3F);
    }
    return Uint8Array.from(bytes);
  },
});
