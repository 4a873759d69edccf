// Writes a module as a script for the page opened from disk, where it may fetch no file:
// self.NAME = "<the module in base64>".
// Usage: node EmbedWasm.mjs MODULE.wasm OUT.js NAME
import fs from 'node:fs';

const [module, out, name] = process.argv.slice(2);
fs.writeFileSync(out, `self.${name} = "${fs.readFileSync(module).toString('base64')}";\n`);
