// Writes a module as a script for the page opened from disk, where it may fetch no file:
// self.NAME = "<the module's bytes>", each byte as itself, read by the page as windows-1252. Kept
// one byte a byte, the script compresses nearly as well as the module.
// Usage: node EmbedWasm.mjs MODULE.wasm OUT.js NAME
import fs from 'node:fs';

const [module, out, name] = process.argv.slice(2);
// What a string literal may not hold as it is: its quote, the backslash and line ends; and the
// bytes 0x80 to 0x9f that windows-1252 reads as other characters (all but the five it leaves
// undefined, which browsers read as U+0081 and so on), escaped so that every character of the
// string is its byte's value.
const Escaped = {0x22: '\\"', 0x5c: '\\\\', 0x0a: '\\n', 0x0d: '\\r'};
for (let byte = 0x80; byte < 0xa0; byte++) {
  if (![0x81, 0x8d, 0x8f, 0x90, 0x9d].includes(byte)) Escaped[byte] = '\\x' + byte.toString(16);
}
const parts = [Buffer.from(`self.${name} = "`, 'latin1')];
for (const byte of fs.readFileSync(module)) {
  parts.push(byte in Escaped ? Buffer.from(Escaped[byte], 'latin1') : Buffer.of(byte));
}
parts.push(Buffer.from('";\n', 'latin1'));
fs.writeFileSync(out, Buffer.concat(parts));
