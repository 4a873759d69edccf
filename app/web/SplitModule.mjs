// Splits the page's linked module in two with binaryen's wasm-split: the calculator, which the page
// loads first, and the design tools (the menu's commands, the plot and standard-values windows,
// the hidden calculator and what only they use), which it loads once the first results show.
// Usage: node SplitModule.mjs WASM-SPLIT WASM-DIS LINKED.wasm SYMBOLS PRIMARY.wasm SECONDARY.wasm
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [wasmSplit, wasmDis, linked, symbols, primary, secondary] = process.argv.slice(2);
if (!secondary) {
  console.error('usage: node SplitModule.mjs WASM-SPLIT WASM-DIS LINKED.wasm SYMBOLS ' +
                'PRIMARY.wasm SECONDARY.wasm');
  process.exit(2);
}

// The tools by their (demangled) names: the functions of their classes and namespaces, and
// whatever is named after their types (templates over them, their lambdas).
const Tools = new RegExp([
  String.raw`rcf::design::`,
  String.raw`rcf::(DesignTools|PlotWindow|StandardValues|HiddenCalculator)`,
  String.raw`rcf::(ResultsText|AboutText|PlaceBeside)`,
  // The in-memory window system of the hidden calculator; pictures, tables, buttons and saving,
  // which only the tool windows have.
  String.raw`rcf::platform::(Headless|Picture|Table|Canvas|Button|Svg|Png|PaintedPng|SaveFile)`,
  String.raw`Web(Table|Canvas|Button)|(Canvas|Table|Button)Control|(Table|Button)Common`,
  String.raw`WebWindowSystem::(createCanvas|createButton|createTable|askSavePath)`,
].join('|'));
// A std::function is copied, moved and destroyed where it is made: the calculator's start makes
// the menu's commands. Only calling one needs the tools.
const Plumbing = new RegExp(
    String.raw`std::__2::__function::__func<.*>::` +
    String.raw`(__clone|destroy|destroy_deallocate|~__func|target|target_type)\(`);
// Functions that must go (by the start of their names), or the list of names no longer matches
// the program.
const Expected = ['rcf::StandardValuesWindow::update(', 'rcf::PlotWindow::refresh(',
                  'rcf::design::Solve('];

// binaryen's text of the module: its functions are named by their index among the defined ones,
// its imports fimport$N.
const text = execFileSync(wasmDis, [linked], {encoding: 'utf8', maxBuffer: 1 << 30});
const importCount = [...text.matchAll(/^ \(import "[^"]*" "[^"]*" \(func /gm)].length;
const names = new Map();
for (const line of fs.readFileSync(symbols, 'utf8').split('\n')) {
  const colon = line.indexOf(':');
  if (colon < 0) continue;
  const index = Number(line.slice(0, colon));
  const name = line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g,
                                             (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  names.set(index < importCount ? 'fimport$' + index : String(index - importCount), name);
}
const segments = [...text.matchAll(/^ \(elem \(i32\.const (\d+)\)((?: \$[\w$]+)*)\)/gm)];
if (segments.length !== 1 || text.split('\n (elem ').length !== 2) {
  console.error('SplitModule: the module\'s table is not filled by one segment, as it was');
  process.exit(1);
}
const elem = segments[0];
const tableBase = Number(elem[1]);
const slots = elem[2].trim().split(' ').map((s) => s.slice(1));
const atSlot = (n) => (n >= tableBase && n < tableBase + slots.length ? slots[n - tableBase]
                                                                      : null);

// Functions whose slot is a word of the data (a vtable, a table of handlers): called from anywhere.
const inData = new Set();
const Escapes = {n: 10, t: 9, r: 13, '"': 34, "'": 39, '\\': 92};
const data = [...text.matchAll(/^ \(data \(i32\.const (\d+)\) "((?:[^"\\]|\\.)*)"\)$/gm)];
if (data.length !== text.split('\n (data ').length - 1) {
  console.error('SplitModule: a data segment is not at a fixed address, as they were');
  process.exit(1);
}
for (const [, start, quoted] of data) {
  const bytes = [];
  for (let i = 0; i < quoted.length; i++) {
    if (quoted[i] !== '\\') {
      bytes.push(quoted.charCodeAt(i));
    } else if (/[0-9a-f]/.test(quoted[i + 1])) {
      bytes.push(parseInt(quoted.substr(i + 1, 2), 16));
      i += 2;
    } else {
      bytes.push(Escapes[quoted[++i]]);
    }
  }
  for (let i = (4 - (Number(start) % 4)) % 4; i + 4 <= bytes.length; i += 4) {
    const f = atSlot(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
    if (f !== null) inData.add(f);
  }
}
const exported = new Set([...text.matchAll(/^ \(export "[^"]*" \(func \$([\w$]+)\)\)/gm)]
                             .map((m) => m[1]));

// Who calls whom: directly, or through a slot named where a function pointer goes: an argument, a
// stored word, a local, a result, the body of a try. Slot numbers in arithmetic and comparisons
// are taken for numbers.
const PointerPlaces = new RegExp('^(call|call_indirect|i32\\.store#2|local\\.set|local\\.tee|' +
                                 'global\\.set|select|return|br|br_if|block|loop|if|func|do|' +
                                 'catch|catch_all)$');
const Shared = 'byn$mgfn-shared$';
const callers = new Map();
const functions = [];
// binaryen merges functions that differ only in constants into one shared body that each thunk
// calls with its own constants: a thunk's constant is a pointer where the body uses that
// parameter where a pointer goes (as the callee of a call through the table, say), a number (an
// element's size) where it does not. The parameters of each shared body used so, and the slots
// that thunks pass: settled once every body has been read.
const pointerParameters = new Map();
const passed = [];
{
  let stack = [], f = null;
  for (const line of text.split('\n')) {
    const code = line.trimStart();
    const indent = line.length - code.length;
    if (!code.startsWith('(') && !code.startsWith(')')) continue;
    while (stack.length > 0 && stack[stack.length - 1].indent >= indent) stack.pop();
    if (code.startsWith(')')) continue;
    if (indent === 1) {
      const own = code.match(/^\(func \$(\d+) /);
      f = own ? own[1] : null;
      if (f !== null) functions.push(f);
    }
    const parent = stack[stack.length - 1];
    const child = parent === undefined ? 0 : parent.children++;
    const place = parent === undefined ? ''
                  : parent.op + (parent.op === 'i32.store' ? '#' + (child + 1) : '');
    const op = code.slice(1).split(/[ )]/)[0];
    if (f !== null) {
      const call = code.match(/^\(call \$([\w$]+)/);
      if (call) note(call[1], f);
      const got = code.match(/^\(local\.get \$(\d+)\)$/);
      if (got && PointerPlaces.test(place) && (names.get(f) || '').startsWith(Shared)) {
        if (!pointerParameters.has(f)) pointerParameters.set(f, new Set());
        pointerParameters.get(f).add(Number(got[1]));
      }
      const number = code.match(/^\(i32\.const (\d+)\)$/);
      const named = number && PointerPlaces.test(place) ? atSlot(Number(number[1])) : null;
      if (named !== null && toShared(parent)) {
        passed.push({body: parent.callee, argument: child, named, caller: f});
      } else if (named !== null && !(Tools.test(names.get(named) || '') &&
                                     !Tools.test(names.get(f) || ''))) {
        note(named, f);
      }
    }
    let depth = 0;
    for (const c of code) depth += c === '(' ? 1 : c === ')' ? -1 : 0;
    if (depth > 0) {
      const callee = op === 'call' ? (code.match(/^\(call \$([\w$]+)/) || [])[1] : undefined;
      stack.push({indent, op, children: 0, callee});
    }
  }
}
for (const {body, argument, named, caller} of passed) {
  if ((pointerParameters.get(body) || new Set()).has(argument)) note(named, caller);
}
// The calculator's code names a tool's slot only where a thunk passes it to a shared body (above).
// Anywhere else a number there that happens to be a tool's slot is a number (a width of 375, say):
// taken for a pointer it would keep the tool, and all it calls, out of the second module.
function toShared(entry) {
  return entry !== undefined && entry.op === 'call' && entry.callee !== undefined &&
         (names.get(entry.callee) || '').startsWith(Shared);
}
function note(callee, caller) {
  if (!callers.has(callee)) callers.set(callee, new Set());
  callers.get(callee).add(caller);
}

// The tools' functions that the calculator never calls: one called from outside stays, and so
// does what it calls.
const split = new Set(functions.filter((f) => names.has(f) && Tools.test(names.get(f)) &&
                                                 !Plumbing.test(names.get(f)) && !exported.has(f)));
for (let changed = true; changed;) {
  changed = false;
  for (const f of split) {
    if ([...(callers.get(f) || [])].some((c) => !split.has(c))) {
      split.delete(f);
      changed = true;
    }
  }
}
// Then anything else that only they call or name, unless it may be called through the table
// from anywhere.
for (let changed = true; changed;) {
  changed = false;
  for (const f of functions) {
    if (split.has(f) || exported.has(f) || inData.has(f) || !callers.has(f)) continue;
    if ([...callers.get(f)].some((c) => !split.has(c))) continue;
    split.add(f);
    changed = true;
  }
}

const missing = Expected.filter((name) => ![...split].some((f) => names.get(f).startsWith(name)));
if (missing.length > 0) {
  console.error(`SplitModule: ${missing.join(', ')} not split off: the tools' names have changed`);
  process.exit(1);
}
const list = path.join(path.dirname(linked), 'tools-functions.txt');
fs.writeFileSync(list, [...split].join('\n') + '\n');
execFileSync(wasmSplit, [linked, '--enable-mutable-globals', '--enable-exception-handling',
                         '--split-funcs=@' + list, '-o1', primary, '-o2', secondary,
                         '--import-namespace=primary', '--placeholder-namespace=placeholder',
                         '--export-prefix=%'],
             {stdio: ['ignore', 'ignore', 'inherit']});
console.log(`SplitModule: ${split.size} of ${functions.length} functions in ` +
            `${path.basename(secondary)}`);
