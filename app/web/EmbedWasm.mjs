// Writes a module as a script for the page opened from disk, where it may fetch no file:
// self.NAME = "<each byte of the module as the character U+0000 to U+00FF>" in UTF-8, smaller
// than base64 and, its bytes kept apart, compressed nearly as well as the module itself.
// Usage: node EmbedWasm.mjs MODULE.wasm OUT.js NAME
import fs from 'node:fs';

const [module, out, name] = process.argv.slice(2);
// What a string literal may not hold as it is: its quote, the backslash and line ends.
const Escaped = {0x22: '\\"', 0x5c: '\\\\', 0x0a: '\\n', 0x0d: '\\r'};
const text = Array.from(fs.readFileSync(module), (b) => Escaped[b] || String.fromCharCode(b));
fs.writeFileSync(out, `self.${name} = "${text.join('')}";\n`, 'utf8');
