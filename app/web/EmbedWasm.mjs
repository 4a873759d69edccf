// Writes the module as a script for the page opened from disk, where it may fetch no file:
// self.rcfWasm = "<the module in base64>".
// Usage: node EmbedWasm.mjs MODULE.wasm OUT.js
import fs from 'node:fs';

const [module, out] = process.argv.slice(2);
fs.writeFileSync(out, `self.rcfWasm = "${fs.readFileSync(module).toString('base64')}";\n`);
