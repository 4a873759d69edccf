// Writes the page's HTML with its inline scripts allowed by their hashes in the page's content
// security policy (in place of @INLINE_SCRIPTS@), so that no other inline script may run.
// Usage: node PageHtml.mjs IN.html OUT.html
import crypto from 'node:crypto';
import fs from 'node:fs';

const [input, out] = process.argv.slice(2);
const html = fs.readFileSync(input, 'utf8');
const hashes = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map(
    ([, body]) => `'sha256-${crypto.createHash('sha256').update(body, 'utf8').digest('base64')}'`);
if (!html.includes('@INLINE_SCRIPTS@') || hashes.length === 0) {
  console.error('PageHtml: the page has no inline script or no place for their hashes');
  process.exit(1);
}
fs.writeFileSync(out, html.replace('@INLINE_SCRIPTS@', hashes.join(' ')), 'utf8');
