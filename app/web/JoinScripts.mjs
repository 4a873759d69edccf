// Joins scripts into one file for the page to load with a single request, in the order given.
// Usage: node JoinScripts.mjs OUT.js IN.js...
import fs from 'node:fs';

const [out, ...scripts] = process.argv.slice(2);
fs.writeFileSync(out, scripts.map((script) => fs.readFileSync(script, 'utf8')).join('\n'), 'utf8');
