// The calculator page in headless Chromium, typed into as a user types: every result it shows is
// compared with what the Linux build's rcfilter-cli prints for the same inputs; then the error
// box, focus and Tab, the names screen readers hear, axe-core's rules, and that the page asks for
// nothing on the network. Then the page on a phone, by taps only; served over http, installed and
// reloaded offline; without scripts and without WebAssembly; and, with CONFORMANCE-DIR, the test
// programs built as pages there: the window layer's conformance suite and the hidden calculator.
// One browser for all of it.
// Usage: node PageTest.mjs PAGE-DIR RCFILTER-CLI [SCREENSHOT.png [CONFORMANCE-DIR]]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import axe from 'axe-core';

const [pageDir, cli, screenshot, conformanceDir] = process.argv.slice(2);
if (!pageDir || !cli) {
  console.error('usage: node PageTest.mjs PAGE-DIR RCFILTER-CLI [SCREENSHOT.png [CONFORMANCE-DIR]]');
  process.exit(2);
}

let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === '' ? '' : ': ' + detail}`);
  if (!ok) failures++;
}
function same(what, got, want) {
  check(what, JSON.stringify(got) === JSON.stringify(want),
        `got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
}

// A PNG file read as a decoder would: its signature, every chunk's CRC, the header's size and
// depth, and whether the inflated image data holds every row, filter byte included.
function PngStructure(bytes) {
  const signature = bytes.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
  const types = [], data = [];
  let at = 8, crcs = true, width = 0, height = 0, depth = 0, channels = 0;
  while (at + 12 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    crcs &&= zlib.crc32(bytes.subarray(at + 4, at + 8 + length)) ===
             bytes.readUInt32BE(at + 8 + length);
    if (type === 'IHDR') {
      [width, height, depth] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8]];
      channels = {0: 1, 2: 3, 4: 2, 6: 4}[body[9]] || 0;
    }
    if (type === 'IDAT') data.push(body);
    types.push(type);
    at += 12 + length;
  }
  let rows = -1;
  try {
    rows = zlib.inflateSync(Buffer.concat(data)).length;
  } catch {
    // not inflatable: incomplete
  }
  return {signature, crcs, first: types[0], last: types.at(-1), width, height, depth,
          complete: at === bytes.length && rows === height * (1 + width * channels * depth / 8)};
}

// What the command-line tool prints for these inputs: the three results, or the error text.
function calc(r, rUnit, c, cUnit) {
  try {
    const out = execFileSync(cli, ['calc', '--', r, rUnit, c, cUnit],
                               {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    return {results: out.split('\n').slice(0, 3), error: ''};
  } catch (e) {
    if (e.status !== 1) throw e;
    // The tool leads with a sentence of its own ("rcfilter-cli: ..."); the box text follows.
    const box = e.stderr.trim().split('\n').filter((line) => !line.startsWith('rcfilter-cli: '));
    return {results: e.stdout.split('\n').slice(0, 3), error: box.join('\n')};
  }
}

// Waits until page p shows its three results (each other than the "0" it starts with).
const resultsShown = (p) => p.waitForFunction(() => {
  const live = document.querySelectorAll('[aria-live] > span:first-child');
  return live.length === 3 && [...live].every((s) => s.textContent !== '0');
}, {timeout: 10000});
// The media types a host gives the page's files.
const PageTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                   '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                   '.svg': 'image/svg+xml', '.png': 'image/png'};
// The page's folder served on 127.0.0.1, each file under the media type its extension has in
// types (others as application/octet-stream); resolves to the server and the page's address.
async function servePage(types = PageTypes) {
  const server = http.createServer((request, answer) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    const file = path.join(pageDir, path.basename(name));
    if (!fs.existsSync(file)) {
      answer.writeHead(404).end();
      return;
    }
    answer.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    answer.end(fs.readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return [server, `http://127.0.0.1:${server.address().port}/`];
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Root in a container has no user namespaces for Chromium's sandbox.
  args: ['--no-sandbox', '--font-render-hinting=none'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 640, height: 400});
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(m.type() + ': ' + m.text());
  });
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  // What the page copies, seen on its way to the clipboard.
  // Every frame until the results show notes whether it would paint the window without them.
  // When the results first show, in the page's own clock: nothing of the design tools may be
  // asked for before then. A script from disk has no resource timing: its element is noted as
  // it joins the page, which is when the browser asks for it.
  const noteFirstResults = () => {
    window.scriptsAdded = {};
    new MutationObserver((changes, observer) => {
      for (const change of changes) {
        for (const added of change.addedNodes) {
          if (added.tagName === 'SCRIPT') window.scriptsAdded[added.src] = performance.now();
        }
      }
      const live = [...document.querySelectorAll('[aria-live] > span:first-child')];
      if (window.firstResults === undefined && live.length === 3 &&
          live.every((s) => s.textContent !== '0')) {
        window.firstResults = performance.now();
      }
    }).observe(document, {subtree: true, childList: true, characterData: true});
  };
  // When the page asked for a file, by its name's end; null before it has.
  const askedAt = (p, file) => p.evaluate((name) => {
    const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
    const script = Object.keys(window.scriptsAdded).find((src) => src.endsWith('/' + name));
    return entry !== undefined ? entry.startTime
                               : script !== undefined ? window.scriptsAdded[script] : null;
  }, file);
  const toolsAsked = async (p, file, what, part = 'module') => {
    for (let i = 0; i < 100 && (await askedAt(p, file)) === null; i++) {
      await new Promise((done) => setTimeout(done, 50));
    }
    const [asked, shown] = [await askedAt(p, file), await p.evaluate(() => window.firstResults)];
    check(`${what}: the design tools' ${part} is asked for once the first results show, not before`,
          asked !== null && shown !== undefined && asked > shown,
          `asked at ${asked}, shown at ${shown}`);
  };
  await page.evaluateOnNewDocument(noteFirstResults);
  await page.evaluateOnNewDocument(() => {
    window.framesWithoutResults = 0;
    const frame = () => {
      const window_ = document.querySelector('.rcf-window:not([hidden])');
      const shown = window_ !== null && getComputedStyle(window_).visibility === 'visible';
      const live = [...document.querySelectorAll('[aria-live] > span:first-child')];
      const filled = live.length === 3 && live.every((s) => s.textContent !== '0');
      if (shown && !filled) window.framesWithoutResults++;
      if (!filled) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.evaluateOnNewDocument(() => {
    window.copiedTexts = [];
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (text) => {
      window.copiedTexts.push(text);
      return write(text);
    };
  });

  const url = 'file://' + path.resolve(pageDir, 'index.html');
  const started = Date.now();
  await page.goto(url);
  // The start-up tick fills the results.
  await resultsShown(page);
  console.log(`info: first results ${Date.now() - started} ms after navigation`);
  same('no frame shows the window before its results', await page.evaluate(
      () => window.framesWithoutResults), 0);
  await toolsAsked(page, 'rcfilter-tools-wasm.js', 'from disk');
  await toolsAsked(page, 'rcfilter-tools.js', 'from disk', 'windows\' script');

  // The page's controls, found as a screen-reader user finds them: by their labels.
  const field = async (label) => {
    const handle = await page.evaluateHandle((name) => {
      const found = [...document.querySelectorAll('label')].find((l) => l.textContent === name);
      return found ? found.control : null;
    }, label);
    const element = handle.asElement();
    if (element === null) throw new Error('no field labelled ' + label);
    return element;
  };
  const R = 'Сопротивление резистора', C = 'Емкость конденсатора';
  const RU = R + ', единица', CU = C + ', единица';
  const value = (f) => f.evaluate((e) => e.value);
  const caret = (f) => f.evaluate((e) => [e.selectionStart, e.selectionEnd]);
  // The calculator's own live lines: a tool window has live lines of its own.
  const results = () => page.$eval('.rcf-window', (w) =>
      [...w.querySelectorAll('[aria-live] > span:first-child')].map((e) => e.textContent));
  const spoken = () => page.$eval('.rcf-window', (w) =>
      [...w.querySelectorAll('[aria-live]')].map((e) => e.lastElementChild.textContent));
  const settle = () => page.evaluate(() => new Promise((done) => setTimeout(done, 30)));
  const typeOver = async (label, text) => {
    const f = await field(label);
    await f.focus();
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.type(text);
    await settle();
  };
  const shownMatches = async (what) => {
    const inputs = [await value(await field(R)), await value(await field(RU)),
                    await value(await field(C)), await value(await field(CU))];
    same(`${what}: results of ${inputs.join(' ')}`, await results(), calc(...inputs).results);
  };

  // axe-core's rules on the page as it stands: no serious or critical violation.
  const accessible = async (what, on = page) => {
    if (!(await on.evaluate(() => typeof axe === 'object'))) await on.evaluate(axe.source);
    const found = await on.evaluate(async () => (await axe.run(document, {
      resultTypes: ['violations']})).violations.filter((v) => ['serious', 'critical'].includes(
          v.impact)).map((v) => v.id + ' at ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
    same(`${what}: no serious or critical accessibility violation`, found, []);
  };
  // What a screen reader is told, from the browser's accessibility tree.
  const told = async (element) => page.accessibility.snapshot({root: element, interestingOnly: false});
  // The text inside a heading or item is its name again, not a second reading.
  const namesIn = (tree, name) =>
      (tree.name === name && !['StaticText', 'InlineTextBox', 'generic'].includes(tree.role)) +
      (tree.children || []).reduce((n, c) => n + namesIn(c, name), 0);

  await shownMatches('at start');
  await accessible('the calculator');
  {
    const main = await page.$('.rcf-window');
    const caption = await main.$eval('.rcf-caption span', (t) => t.textContent);
    same('the window\'s caption is heard once', namesIn(await told(main), caption), 1);
    // White on the caption bar's either end, and on the box's caption, at 4.5:1 or more.
    const ratios = await page.evaluate(() => {
      const luminance = (rgb) => 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
      const linear = (text) => text.match(/\d+/g).slice(0, 3).map(Number).map((c) => c / 255)
          .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      const ratio = (fore, back) => (luminance(linear(fore)) + 0.05) / (luminance(linear(back)) + 0.05);
      const bar = getComputedStyle(document.querySelector('.rcf-caption'));
      const ends = bar.backgroundImage.match(/rgb\([^)]*\)/g);
      const box = document.createElement('dialog');
      box.className = 'rcf-box';
      box.innerHTML = '<h2>x</h2>';
      document.body.appendChild(box);
      const heading = getComputedStyle(box.firstChild);
      const all = [...ends.map((end) => ratio(bar.color, end)),
                   ratio(heading.color, heading.backgroundColor)];
      box.remove();
      return all;
    });
    check('white captions stand out at 4.5:1 or more', ratios.length === 3 &&
          ratios.every((r) => r >= 4.5), JSON.stringify(ratios));
  }
  same('the units start as the window\'s', [await value(await field(RU)), await value(await field(CU))],
       ['кОм', 'мкФ']);

  // Typed and pasted numbers, each compared with the command-line tool.
  for (const [label, text, want] of [[R, '4,7', '47'], [R, '4.7', '4.7'], [C, '10', '10'],
                                     [C, '1e-3', '1e-3'], [R, '-2', '-2']]) {
    await typeOver(label, text);
    same(`'${text}' typed into ${label}`, await value(await field(label)), want);
    await shownMatches(`after '${text}'`);
  }
  await typeOver(R, '4.7');
  await typeOver(C, '10');
  same('4.7 кОм and 10 мкФ show the desktop\'s numbers', await results(),
       ['0.047', '0.141', '     3.388']);
  same('each result is heard with its caption and unit', await spoken(),
       ['Заряд конденсатора до 63%: 0.047 сек', 'Заряд конденсатора до 95%: 0.141 сек',
        'Частота среза фильтра (-3dB):      3.388 Гц']);

  // A malformed key is undone with the caret where the last accepted key left it: the next key
  // lands there.
  {
    await typeOver(R, '15');
    const r = await field(R);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.type('2');
    same('a digit typed inside the number', await value(r), '125');
    await page.keyboard.type(',');
    same('a comma inside the number is undone', await value(r), '125');
    same('the caret stays after the 2', await caret(r), [2, 2]);
    await page.keyboard.type('0');
    same('the next digit goes where the caret was', await value(r), '1205');
    await shownMatches('after the corrected typing');
  }

  // C = 0: the formula's error box, modal, with the focus; dismissed, typing goes on in C.
  {
    await typeOver(C, '0');
    const box = await page.$('dialog[open]');
    check('C = 0 opens the error box', box !== null);
    if (box !== null) {
      const want = calc(await value(await field(R)), await value(await field(RU)), '0',
                        await value(await field(CU)));
      const shown = await box.evaluate((d) => ({
        caption: d.querySelector('h2').textContent,
        text: d.querySelector('p').textContent,
        focusInside: d.contains(document.activeElement),
        modal: d.matches(':modal'),
      }));
      same('its caption', shown.caption, 'String-Debug');
      same('its text is the command-line tool\'s error', shown.text.replace(/\r\n/g, '\n'),
           want.error);
      check('it is modal and has the focus', shown.modal && shown.focusInside);
      await accessible('the error box');
      same('the times read 0, the frequency keeps its text', (await results()).slice(0, 2),
           want.results.slice(0, 2));
      await page.keyboard.press('Enter');
      await settle();
      check('Enter closes it', (await page.$('dialog[open]')) === null);
      const c = await field(C);
      check('the focus is back in C', await c.evaluate((e) => document.activeElement === e));
      await page.keyboard.type('2');
      same('typing goes on in C', await value(c), '02');
      await shownMatches('typing on after the box');
    }
  }

  // A unit taken from the list with the keyboard, and one with the mouse.
  {
    const ru = await field(RU);
    await ru.focus();
    await page.keyboard.press('ArrowDown');
    await settle();
    await shownMatches('the next resistance unit');
    const cu = await field(CU);
    await page.evaluate((e) => e.parentElement.querySelector('button').dispatchEvent(
        new MouseEvent('mousedown', {bubbles: true})), cu);
    const items = await page.evaluate((e) => [...document.getElementById(
        e.getAttribute('aria-controls')).children].map((li) => li.textContent), cu);
    same('the capacitance list opens with its units', items, ['мкФ', 'нФ', 'пФ']);
    const options = (await told(await page.evaluateHandle((e) => document.getElementById(
        e.getAttribute('aria-controls')), cu))).children || [];
    same('its options tell which one is chosen', options.map((o) => [o.name, o.selected === true]),
         [['мкФ', true], ['нФ', false], ['пФ', false]]);
    await page.evaluate((e) => document.getElementById(e.getAttribute('aria-controls'))
        .children[2].dispatchEvent(new MouseEvent('mousedown', {bubbles: true})), cu);
    await settle();
    same('the clicked unit shows', await value(cu), 'пФ');
    await shownMatches('the clicked capacitance unit');
    // A unit typed in the field counts once the field is left; other text gives way.
    await typeOver(CU, 'НФ');
    await (await field(R)).focus();
    await settle();
    same('a typed unit name chooses that unit', await value(cu), 'нФ');
    await shownMatches('the typed unit');
    await typeOver(CU, 'xyz');
    await (await field(R)).focus();
    await settle();
    same('other text gives way to the chosen unit', await value(cu), 'нФ');
  }

  // Tab visits the boxes and lists in the order they were made, wrapping; Shift+Tab goes back.
  {
    const order = await page.$$eval('.rcf-client input', (s) => s.map((e) => e.labels[0].textContent));
    same('every input has its label', order.length, 4);
    const first = await field(order[0]);
    await first.focus();
    const visited = [];
    for (let i = 0; i < order.length; i++) {
      await page.keyboard.press('Tab');
      visited.push(await page.evaluate(() => document.activeElement.labels[0].textContent));
    }
    same('Tab order', visited, [...order.slice(1), order[0]]);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    same('Shift+Tab', await page.evaluate(() => document.activeElement.labels[0].textContent),
         order[order.length - 1]);
    same('Tab selects the whole field it reaches',
         await page.evaluate(() => [document.activeElement.selectionStart,
                                    document.activeElement.selectionEnd,
                                    document.activeElement.value.length]).then(([s, e, n]) => [s, e === n]),
         [0, true]);
  }

  // The tools beside the calculator: its context menu, copying the results, the plot window.
  {
    await typeOver(R, '4.7');
    await typeOver(RU, 'кОм');
    await typeOver(C, '10');
    await typeOver(CU, 'мкФ');
    await (await field(R)).focus();
    await settle();
    const want = calc('4.7', 'кОм', '10', 'мкФ').results.map((t) => t.trim());
    const main = await page.$('.rcf-window');
    const at = await main.boundingBox();
    await page.mouse.click(at.x + 60, at.y + 150, {button: 'right'});
    same('a right click opens the context menu',
         await page.$$eval('.rcf-menu li', (s) => s.map((e) => e.firstChild.textContent)),
         ['Копировать результаты', 'Графики…', 'Подбор номиналов…', 'О программе']);
    const menu = await told(await page.$('.rcf-menu'));
    same('the menu and its items are heard by their names, the shortcuts as keys',
         [menu.name, ...(menu.children || []).map((i) => [i.role, i.name, i.keyshortcuts || ''])],
         ['Меню: Калькулятор RC-фильтра', ['menuitem', 'Копировать результаты', 'Control+Shift+C'],
          ['menuitem', 'Графики…', 'F2'], ['menuitem', 'Подбор номиналов…', 'F3'],
          ['menuitem', 'О программе', '']]);
    await accessible('the open menu');
    await page.keyboard.press('Escape');
    check('Escape closes it, the focus back in R', (await page.$('.rcf-menu')) === null &&
          await (await field(R)).evaluate((e) => document.activeElement === e));
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    await settle();
    same('Ctrl+Shift+C copies the inputs and the results', await page.evaluate(() => window.copiedTexts),
         [`R = 4.7 кОм\nC = 10 мкФ\nτ = ${want[0]} сек\n3τ = ${want[1]} сек\nf = ${want[2]} Гц\n`]);
    const placeOf = (w) => JSON.stringify(w.getBoundingClientRect());
    const calculatorBefore = await page.$eval('.rcf-window', placeOf);
    await page.keyboard.press('F2');
    await settle();
    const plot = (await page.$$('.rcf-window'))[1];
    check('the calculator stays where it was', await page.$eval('.rcf-window', placeOf) ===
          calculatorBefore);
    check('F2 opens the plot window', plot !== undefined &&
          await plot.evaluate((w) => !w.hidden && w.querySelectorAll('svg polyline').length > 0));
    if (plot !== undefined) {
      const texts = await plot.$$eval('svg text', (s) => s.map((e) => e.textContent));
      check('the plot is of these R and C and marks the cut-off',
            texts.some((t) => t.includes('R = 4.7 кОм, C = 10 мкФ')) &&
            texts.some((t) => t.includes(want[2] + ' Гц')), JSON.stringify(texts.slice(0, 6)));
      const picture = await told(await plot.$('.rcf-canvas'));
      check('the plot is heard by its name, kind, cut-off and -3 dB point',
            picture.role === 'image' && picture.name === 'График' &&
            picture.description.includes(`частота среза ${want[2]} Гц`) &&
            picture.description.includes('Амплитудно-частотная характеристика') &&
            picture.description.includes(`−3 дБ: ${want[2]} Гц`) &&
            !/10 мГц|Усиление, дБ\. -?\d/.test(picture.description),
            JSON.stringify([picture.role, picture.name, picture.description]));
      await accessible('the plot window');
      check('the plot window lies in the viewport', await plot.evaluate((w) => {
        const r = w.getBoundingClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= document.documentElement.clientWidth &&
               r.bottom <= document.documentElement.clientHeight;
      }));
      // The keyboard alone: Tab from the list to "Сохранить…", the plot and round again.
      const focused = () => page.evaluate(() => {
        const e = document.activeElement;
        if (e.closest('.rcf-combo') !== null) return 'list';
        if (e.labels !== undefined && e.labels !== null && e.labels.length > 0) {
          return e.labels[0].textContent;
        }
        return e.getAttribute('aria-label') || e.className;
      });
      same('the list has the focus', await focused(), 'list');
      const round = [];
      for (const shift of [false, false, false, false, false, false, false, false, false, true]) {
        if (shift) await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        if (shift) await page.keyboard.up('Shift');
        await settle();
        round.push(await focused());
      }
      same('Tab goes round the list, "Сохранить…", the options and the plot', round,
           ['Сохранить график', 'Допуск резистора, %', 'Допуск конденсатора, %',
            'Сопротивление источника', 'list', 'Сопротивление нагрузки', 'list', 'График', 'list',
            'График']);

      // The cursor: on the cut-off at first; the arrows, End and a click move it, and the live
      // line under the plot reads what rcfilter-cli calc --at prints for the point it names.
      const readout = () => plot.$$eval('[aria-live]', (s) => s.map((e) => ({
        shown: e.firstElementChild.textContent, heard: e.lastElementChild.textContent,
        live: e.getAttribute('aria-live')})));
      const cursorX = () => plot.$eval('.rcf-canvas svg', (svg) => {
        const line = svg.querySelector('polyline[stroke="#008080"]');
        return line === null ? NaN : Number(line.getAttribute('points').split(',')[0]);
      });
      const readoutOf = (step, shown) => {
        const at = shown.slice(shown.indexOf(' = ') + 3, shown.indexOf(': ')).split(' ');
        const out = execFileSync(cli, ['calc', '4.7', 'kohm', '10', 'uf', step ? '--at-time' : '--at',
                                       ...at], {encoding: 'utf8'});
        const line = out.split('\n').find((l) => l.startsWith('at ')) || '';
        const m = step ? /^at (.*): charge (\S+) %$/.exec(line)
                       : /^at (.*): (\S+) dB, (\S+)°, /.exec(line);
        if (m === null) return 'unread: ' + line;
        return step ? `t = ${m[1]}: заряд ${m[2]} %` : `f = ${m[1]}: усиление ${m[2]} дБ, фаза ${m[3]}°`;
      };
      const first = await readout();
      check('the line under the plot is live, and heard as it is shown', first.length === 1 &&
            first[0].live === 'polite' && first[0].heard === first[0].shown, JSON.stringify(first));
      const line = () => readout().then((r) => (r.length === 1 ? r[0].shown : ''));
      const atCutoff = await line();
      check('the cursor starts on the -3 dB point', atCutoff.includes('усиление -3.01 дБ'), atCutoff);
      same('which reads as the command-line tool reads it', atCutoff, readoutOf(false, atCutoff));
      const startX = await cursorX();
      for (let i = 0; i < 20; i++) await page.keyboard.press('ArrowRight');
      await settle();
      const decadeUp = await line();
      same('twenty steps to the right: a decade up, as the tool reads it there', decadeUp,
           readoutOf(false, decadeUp));
      check('the marker moved right', await cursorX() > startX + 50, `${startX} → ${await cursorX()}`);
      await page.keyboard.press('End');
      await settle();
      const end = await line();
      same('End: the top of the axis', end, readoutOf(false, end));
      // A click on a decade's tick: the cursor under the pointer, the plot focused.
      const tick = await plot.evaluate((w) => {
        const svg = w.querySelector('.rcf-canvas svg');
        const text = [...svg.querySelectorAll('text')].find((t) => t.textContent === '100 Гц');
        if (text === undefined) return null;
        const x = Number(text.getAttribute('x'));
        const at = new DOMPoint(x, 200).matrixTransform(svg.getScreenCTM());
        return {x, clientX: at.x, clientY: at.y};
      });
      check('the plot has a 100 Гц tick', tick !== null);
      if (tick !== null) {
        await (await field(R)).focus();
        await page.mouse.click(tick.clientX, tick.clientY);
        await settle();
        same('a click gives the plot the focus', await focused(), 'График');
        check('and puts the marker under the pointer', Math.abs(await cursorX() - tick.x) < 1.5,
              `${await cursorX()} for ${tick.x}`);
        const clicked = await line();
        check('where it reads about 100 Гц, as the tool does there',
              /^f = (99\.\d\d|100\.\d) Гц/.test(clicked) && clicked === readoutOf(false, clicked),
              clicked);
      }
      await plot.$eval('.rcf-close', (b) => b.click());
      check('its close button hides it', await plot.evaluate((w) => w.hidden));
      await (await field(R)).focus();
      await page.keyboard.press('F2');
      await settle();
      await page.keyboard.press('Escape');
      await settle();
      check('Escape closes it', await plot.evaluate((w) => w.hidden));
    }
  }

  // F3: the standard-values window; 1 kHz with 100 нФ in E24, the row above clicked, "Применить".
  {
    await (await field(R)).focus();
    await page.keyboard.press('F3');
    await settle();
    const windowTitled = (title) => page.evaluateHandle((t) => [...document.querySelectorAll(
        '.rcf-window')].find((w) => w.querySelector('.rcf-caption span').textContent === t), title);
    const values = (await windowTitled('Подбор номиналов')).asElement();
    check('F3 opens the standard-values window',
          values !== null && await values.evaluate((w) => !w.hidden));
    await accessible('the standard-values window');
    // An item of a list taken with the mouse: its button, then the item.
    const pick = async (label, start) => {
      const f = await field(label);
      await f.evaluate((e) => e.parentElement.querySelector('button').dispatchEvent(
          new MouseEvent('mousedown', {bubbles: true})));
      const picked = await f.evaluate((e, s) => {
        const item = [...document.getElementById(e.getAttribute('aria-controls')).children]
            .find((li) => li.textContent.startsWith(s));
        if (item === undefined) return null;
        item.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));
        return item.textContent;
      }, start);
      await settle();
      return picked;
    };
    await typeOver('Частота среза, Гц', '1k');
    same('the given part starts as C', await value(await field('Дана деталь')), 'Конденсатор C');
    await typeOver('Значение данной детали', '100');
    await pick('Единица данной детали', 'нФ');
    await pick('Ряд резистора', 'E24');
    // The rows are a grid under column headers; the row above in E24, clicked.
    const grid = values === null ? null : await values.$('table[role="grid"][aria-label="Номиналы"]');
    check('the rows are a grid named for screen readers', grid !== null);
    if (grid !== null) {
      const headers = await grid.evaluate((t) => [...t.querySelectorAll('[role="columnheader"]')]
          .map((h) => h.textContent));
      same('its column headers', headers.slice(0, 6),
           ['Вариант', 'R', 'C', 'f в окне', 'f, 4 знака', 'Отклонение']);
      const above = await grid.evaluate((t) => {
        const row = [...t.tBodies[0].rows].find((r) => r.cells[0].textContent === 'E24 выше');
        if (row === undefined) return null;
        row.cells[0].dispatchEvent(new MouseEvent('click', {bubbles: true}));
        return [...row.cells].slice(0, 3).map((c) => c.textContent);
      });
      await settle();
      same('the row above in E24 is 1.6 кОм', above, ['E24 выше', '1.6 кОм', '100 нФ']);
      same('the clicked row is the selected one', await grid.evaluate((t) =>
        [...t.tBodies[0].rows].filter((r) => r.getAttribute('aria-selected') === 'true')
            .map((r) => r.cells[0].textContent)), ['E24 выше']);
    }
    const apply = values === null ? null : await values.$('button[aria-label="Применить"]');
    check('the window has its "Применить" button', apply !== null &&
          await apply.evaluate((b) => b.textContent === 'Применить'));
    if (apply !== null) {
      await apply.click();
      await settle();
      same('"Применить" puts the pair into the main window',
           [await value(await field(R)), await value(await field(RU)),
            await value(await field(C)), await value(await field(CU))],
           ['1.6', 'кОм', '100', 'нФ']);
      const want = calc('1.6', 'kohm', '100', 'nf').results;
      same('and the main window shows the command-line tool\'s results', await results(), want);
      same('the frequency', want[2].trim(), '995.223');
    }
  }

  // "Сохранить…" in the plot window: the page's dialog asks for the name and type, then the
  // browser downloads the command-line tool's SVG, or a PNG of the figure drawn from it.
  {
    const figure = {width: 640, height: 440};
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'rcfilter-page-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await (await field(R)).focus();
    await page.keyboard.press('F2');
    await settle();
    const save = await page.$('button[aria-label="Сохранить график"]');
    check('the plot window has its "Сохранить…" button', save !== null);
    const dialog = () => page.$('dialog.rcf-save[open]');
    const ask = async () => {
      await save.click();
      await settle();
      return dialog();
    };
    const downloaded = async (name) => {
      const file = path.join(downloads, name);
      for (let i = 0; i < 100 && !fs.existsSync(file); i++) await settle();
      return fs.existsSync(file) ? fs.readFileSync(file) : null;
    };
    let svgText = '';
    if (save !== null) {
      // Asked from the keyboard alone, then cancelled with Escape.
      const before = await page.evaluate(() => {
        window.focusBefore = document.activeElement;
        return document.activeElement.getAttribute('role');
      });
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyS');
      await page.keyboard.up('Control');
      await settle();
      const asked = await dialog();
      check('Ctrl+S in the plot window opens the page\'s save dialog', asked !== null,
            'the focus was on a ' + before);
      if (asked !== null) {
        same('it asks for the name, its stem selected, and offers SVG and PNG',
             await asked.evaluate((d) => {
               const name = d.querySelector('input');
               return {title: d.querySelector('h2').textContent, name: name.value,
                       selected: [name.selectionStart, name.selectionEnd],
                       focused: document.activeElement === name,
                       types: [...d.querySelector('select').options].map((o) => o.textContent)};
             }),
             {title: 'Сохранить график', name: 'rcfilter-bode.svg', selected: [0, 13],
              focused: true, types: ['SVG', 'PNG']});
        await accessible('the save dialog');
        await page.keyboard.press('Escape');
        await settle();
        check('Escape closes it and gives the focus back to where it was',
              await dialog() === null &&
              await page.evaluate(() => document.activeElement === window.focusBefore));
        for (let i = 0; i < 5; i++) await settle();
        same('and nothing is saved', fs.readdirSync(downloads), []);
      }

      // Enter takes the name as it stands: the SVG.
      if (await ask() !== null) await page.keyboard.press('Enter');
      const saved = await downloaded('rcfilter-bode.svg');
      const cliFile = path.join(downloads, 'cli.svg');
      execFileSync(cli, ['plot', '1.6', 'kohm', '100', 'nf', '--kind', 'bode', '--size',
                         `${figure.width}x${figure.height}`, '--out', cliFile]);
      check('the download is the command-line tool\'s plot of the pair, byte for byte',
            saved !== null && saved.equals(fs.readFileSync(cliFile)),
            saved !== null ? saved.length + ' bytes' : 'nothing downloaded');
      // What the canvas shows: the document it was given, and the elements it holds.
      const shown = await page.$eval('.rcf-window:not([hidden]) .rcf-canvas', (el) => ({
        source: el.rcfSource,
        // Without the style that fits it to the element, which the document does not carry.
        elements: el.children.length !== 1 ? '' : (() => {
          const copy = el.firstChild.cloneNode(true);
          copy.removeAttribute('style');
          return new XMLSerializer().serializeToString(copy);
        })(),
      }));
      svgText = saved !== null ? saved.toString('utf8') : '';
      const savedText = svgText;
      // The cursor's marks, one element a line in its own colour, are the window's alone.
      const bare = (svg) => svg.split('\n').filter((l) => !l.includes('"#008080"')).join('\n');
      check('the plot shown is the saved SVG and the cursor, byte for byte',
            savedText !== '' && bare(shown.source) === savedText && shown.source !== savedText,
            `${(shown.source || '').length} characters shown, ${savedText.length} saved`);
      const parsedSaved = await page.evaluate((text) => new XMLSerializer().serializeToString(
          new DOMParser().parseFromString(text, 'image/svg+xml').documentElement), savedText);
      const parsedBare = await page.evaluate((text) => new XMLSerializer().serializeToString(
          new DOMParser().parseFromString(text, 'image/svg+xml').documentElement),
          bare(shown.source || ''));
      check('the plot\'s elements are the saved document\'s and the cursor\'s, element for element',
            shown.elements !== '' && parsedBare === parsedSaved &&
            shown.elements === await page.evaluate((text) => new XMLSerializer().serializeToString(
                new DOMParser().parseFromString(text, 'image/svg+xml').documentElement),
                shown.source));
      check('the plot shown is the command-line tool\'s plot of the pair and the cursor',
            bare(shown.source || '') === fs.readFileSync(cliFile, 'utf8'));
      fs.rmSync(cliFile);

      // PNG where the canvas cannot encode one: the dialog says so and stays, nothing is saved.
      const broken = await ask();
      if (broken !== null) {
        await page.evaluate(() => {
          window.realToBlob = HTMLCanvasElement.prototype.toBlob;
          HTMLCanvasElement.prototype.toBlob = function(done) {
            setTimeout(() => done(null), 0);
          };
        });
        await page.select('dialog.rcf-save select', 'png');
        await (await broken.$('button[type="submit"]')).click();
        for (let i = 0; i < 3; i++) await settle();
        same('a PNG that cannot be drawn is told in the dialog, which stays open',
             await broken.evaluate((d) => [d.open, d.querySelector('[role="alert"]').hidden]),
             [true, false]);
        await page.evaluate(() => {
          HTMLCanvasElement.prototype.toBlob = window.realToBlob;
        });
        await page.keyboard.press('Escape');
        await settle();
        same('and nothing is saved', fs.readdirSync(downloads), ['rcfilter-bode.svg']);
      }

      // PNG chosen: the name follows the type; a name typed without an extension gets it.
      const asked2 = await ask();
      if (asked2 !== null) {
        await page.select('dialog.rcf-save select', 'png');
        same('choosing PNG renames the file', await asked2.$eval('input', (i) => i.value),
             'rcfilter-bode.png');
        await asked2.$eval('input', (i) => i.select());
        await page.keyboard.type('график');
        await page.keyboard.press('Enter');
      }
    }
    const png = await downloaded('график.png');
    check('the PNG is downloaded under the name typed, with its extension', png !== null,
          JSON.stringify(fs.readdirSync(downloads)));
    if (png !== null) {
      same('it is a PNG of the figure\'s size, its chunks whole and its rows complete',
           PngStructure(png), {signature: true, crcs: true, first: 'IHDR', last: 'IEND', ...figure,
                               depth: 8, complete: true});
      // Decoded by the browser, the saved figure's curves are where the PNG has their colours.
      const drawn = await page.evaluate(async (base64, text) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
        // Of the colour's hue, however the edge blends it into the white: clearly coloured, its
        // strongest and weakest parts those of the colour.
        const order = (rgb) => [rgb.indexOf(Math.max(...rgb)), rgb.indexOf(Math.min(...rgb))];
        const ofHue = (x, y, rgb) => {
          if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return false;
          const at = 4 * (y * bitmap.width + x);
          const pixel = [...pixels.subarray(at, at + 3)];
          return Math.max(...pixel) - Math.min(...pixel) >= 64 &&
                 String(order(pixel)) === String(order(rgb));
        };
        const curves = {};
        const svg = new DOMParser().parseFromString(text, 'image/svg+xml');
        for (const line of svg.querySelectorAll('polyline')) {
          const colour = line.getAttribute('stroke');
          const rgb = [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));
          if (rgb.every((v) => v === rgb[0])) continue;  // grid and axes: the curves are coloured
          const points = line.getAttribute('points').trim().split(/\s+/)
              .map((p) => p.split(',').map(Number));
          const near = points.filter(([x, y]) => [-1, 0, 1].some((dy) => [-1, 0, 1].some(
              (dx) => ofHue(Math.floor(x) + dx, Math.floor(y) + dy, rgb))));
          curves[colour] = Math.round(100 * near.length / points.length);
        }
        let dark = 0, clear = 0;
        for (let at = 0; at < pixels.length; at += 4) {
          if (pixels[at + 3] !== 255) {
            clear++;
          } else if (Math.max(pixels[at], pixels[at + 1], pixels[at + 2]) < 64) {
            dark++;
          }
        }
        return {size: [bitmap.width, bitmap.height], curves, dark, clear};
      }, png.toString('base64'), svgText);
      same('the browser decodes it at the figure\'s size', drawn.size,
           [figure.width, figure.height]);
      const percents = Object.values(drawn.curves);
      // The phase curve's tail runs along the frame, which is drawn over it.
      check('its curves lie where the figure has them, in their colours',
            percents.length >= 2 && percents.every((p) => p >= 80), JSON.stringify(drawn.curves));
      check('its texts and axes are dark on the white, which fills it', drawn.dark >= 1000 &&
            drawn.clear === 0, `${drawn.dark} dark, ${drawn.clear} not opaque`);
    }
    await page.$$eval('.rcf-close', (s) => s.forEach((b) => b.click()));
    fs.rmSync(downloads, {recursive: true, force: true});
  }

  // A download the page offers is a blob: of its own memory.
  const foreign = requests.filter((u) => !/^(file|data|blob):/.test(u));
  same('nothing is asked of the network', foreign, []);
  same('no errors or warnings on the console', problems, []);

  if (screenshot) {
    await typeOver(R, '4.7');
    await typeOver(RU, 'кОм');
    await typeOver(C, '10');
    await typeOver(CU, 'мкФ');
    await (await field(R)).focus();
    await settle();
    const panel = await page.$('.rcf-window');
    await panel.screenshot({path: screenshot});
    console.log('info: screenshot ' + screenshot);
  }

  // On a slow machine the build takes longer than the page's own limit for showing the window
  // unfilled: the limit counts from the end of the build, so the window still first shows with its
  // results.
  {
    const slow = await browser.newPage();
    await slow.emulateCPUThrottling(8);
    await slow.evaluateOnNewDocument(() => {
      window.shownUnfilled = 0;
      window.shownFilled = 0;
      new MutationObserver(() => {
        const app = document.getElementById('rcf-app');
        if (app === null || app.style.visibility === 'hidden' || window.shownFilled > 0) return;
        if (app.querySelector('.rcf-window:not([hidden])') === null) return;
        const live = [...document.querySelectorAll('[aria-live] > span:first-child')];
        if (live.length === 3 && live.every((s) => s.textContent !== '0')) {
          window.shownFilled++;
        } else {
          window.shownUnfilled++;
        }
      }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});
    });
    const started = Date.now();
    await slow.goto(url);
    await slow.waitForFunction(() => window.shownFilled + window.shownUnfilled > 0,
                               {timeout: 30000});
    console.log(`info: at 8x CPU slowdown the window shows ${Date.now() - started} ms after ` +
                'navigation');
    same('at 8x CPU slowdown the window is first shown with its results',
         await slow.evaluate(() => [window.shownUnfilled, window.shownFilled]), [0, 1]);
    await slow.close();
  }

  // On a phone, 375 × 667 at device scale 2, with touch only: everything reached by taps.
  {
    const phone = await browser.newPage();
    const phoneProblems = [];
    phone.on('pageerror', (e) => phoneProblems.push(e.message));
    const touchScreen = (width, height) => ({width, height, deviceScaleFactor: 2, isMobile: true,
                                             hasTouch: true});
    await phone.emulate({viewport: touchScreen(375, 667),
                         userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36'});
    await phone.goto(url);
    await resultsShown(phone);
    const pause = (ms) => new Promise((done) => setTimeout(done, ms));
    // The rectangles of the controls in the calculator that lie outside the viewport.
    const outside = () => phone.evaluate(() => [...document.querySelector('.rcf-window')
        .querySelectorAll('.rcf-control')].filter((e) => e.getClientRects().length > 0).map((e) => {
          const r = e.getBoundingClientRect();
          return [e.textContent || e.id, r.left, r.right, r.bottom];
        }).filter(([, l, r, b]) => l < 0 || r > innerWidth || b > innerHeight));
    // What a finger taps, smaller than 24 × 24 px: a list counts as its field and button together.
    const small = () => phone.evaluate(() => [...document.querySelectorAll(
        'input:not(.rcf-combo input), .rcf-combo, button:not(.rcf-drop), [role=menuitem], ' +
        '[role=option]')].filter((e) => e.getClientRects().length > 0 && !e.closest('dialog'))
        .map((e) => [e.textContent || e.getAttribute('aria-label') || e.id,
                     e.getBoundingClientRect()]).filter(([, r]) => r.width < 24 || r.height < 24)
        .map(([n, r]) => `${n} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`));
    const fieldOn = async (label) => (await phone.evaluateHandle((name) => [...document
        .querySelectorAll('label')].find((l) => l.textContent === name).control, label)).asElement();
    const phoneResults = () => phone.$eval('.rcf-window', (w) =>
        [...w.querySelectorAll('[aria-live] > span:first-child')].map((e) => e.textContent));
    const phoneInputs = async () => Promise.all([R, RU, C, CU].map(async (l) => value(await fieldOn(l))));

    same('on a phone the whole calculator is in view', await outside(), []);
    same('on a phone every target of the calculator is 24 px or more', await small(), []);
    await accessible('on a phone the calculator', phone);
    const cu = await fieldOn(CU);
    await cu.tap();
    await pause(50);
    const list = await phone.evaluateHandle((e) => document.getElementById(
        e.getAttribute('aria-controls')), cu);
    check('a tap on a unit opens its list', await list.evaluate((l) => !l.hidden));
    same('its items are 24 px or more', await small(), []);
    const nano = await list.evaluateHandle((l) => [...l.children].find((i) => i.textContent === 'нФ'));
    await nano.asElement().tap();
    await pause(50);
    same('a tap on an item chooses it', await value(cu), 'нФ');
    same('with the desktop\'s results', await phoneResults(), calc(...(await phoneInputs())).results);

    const tools = await phone.$('.rcf-window .rcf-caption button[aria-haspopup=menu]');
    check('the calculator\'s caption has a tools button', tools !== null);
    const menuItems = () => phone.$$eval('.rcf-menu li', (s) => s.map((e) => e.firstChild.textContent));
    const wantMenu = ['Копировать результаты', 'Графики…', 'Подбор номиналов…', 'О программе'];
    if (tools !== null) {
      await tools.tap();
      await pause(50);
      same('a tap on it opens the menu', await menuItems(), wantMenu);
      same('whose items are 24 px or more', await small(), []);
      await (await phone.$$('.rcf-menu li'))[1].tap();
      await pause(100);
      const plot = (await phone.$$('.rcf-window'))[1];
      check('its "Графики…" opens the plot window', plot !== undefined &&
            await plot.evaluate((w) => !w.hidden));
      same('every target of the plot window is 24 px or more', await small(), []);
      same('the page does not grow wider than the phone',
           await phone.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true);
      if (plot !== undefined) {
        const close = await plot.$('.rcf-close');
        await close.tap();
        await pause(50);
        check('a tap on its close button hides it', await plot.evaluate((w) => w.hidden));
      }
    }
    // A long press on the window opens the same menu.
    const main = await (await phone.$('.rcf-window')).boundingBox();
    await phone.touchscreen.touchStart(main.x + 40, main.y + main.height - 40);
    await pause(800);
    await phone.touchscreen.touchEnd();
    await pause(50);
    same('a long press opens the menu', await menuItems(), wantMenu);
    const items = await phone.$$('.rcf-menu li');
    if (items.length === 4) {
      await items[2].tap();
      await pause(100);
      const values = (await phone.$$('.rcf-window'))[2];
      check('its "Подбор номиналов…" opens the standard-values window',
            values !== undefined && await values.evaluate((w) => !w.hidden));
      same('the page does not grow wider than the phone',
           await phone.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true);
      same('every target there is 24 px or more', await small(), []);
      await accessible('on a phone the standard-values window', phone);
      const apply = values === undefined ? null : await values.$('button[aria-label="Применить"]');
      if (apply !== null) {
        const before = await phoneInputs();
        await apply.tap();
        await pause(100);
        const after = await phoneInputs();
        check('a tap on "Применить" puts its pair into the calculator',
              JSON.stringify(after) !== JSON.stringify(before), JSON.stringify(after));
        same('whose results are the desktop\'s', await phoneResults(), calc(...after).results);
      }
    }
    await phone.$$eval('.rcf-close', (s) => s.forEach((b) => b.click()));
    // The narrowest phones.
    await phone.setViewport(touchScreen(320, 568));
    await pause(100);
    same('at 320 px the whole calculator is still in view', await outside(), []);
    same('and its targets are 24 px or more', await small(), []);
    same('no errors on the phone', phoneProblems, []);
    await phone.close();
  }

  // A host that serves the modules as plain bytes, not as application/wasm: the page compiles
  // them once they are in instead of while they stream, and works the same.
  {
    const [server, address] = await servePage({...PageTypes, '.wasm': 'application/octet-stream'});
    const plain = await browser.newPage();
    const plainErrors = [];
    plain.on('pageerror', (e) => plainErrors.push(e.message));
    await plain.goto(address);
    await resultsShown(plain);
    same('a module served as plain bytes still gives the results',
         await plain.$$eval('[aria-live] > span:first-child', (e) => e.map((x) => x.textContent)),
         ['0.001', '0.003', '   159.236']);
    same('and no page errors', plainErrors, []);
    await plain.close();
    await new Promise((done) => server.close(done));
  }

  // Served over http: the module streams in, the page can be installed, and once visited it
  // works offline.
  {
    const [server, served] = await servePage();
    // In the browser's own profile (a temporary one): an incognito one cannot install pages.
    const visitor = await browser.newPage();
    const asked = [];
    const visitorProblems = [];
    visitor.on('request', (r) => asked.push(path.basename(new URL(r.url()).pathname)));
    visitor.on('pageerror', (e) => visitorProblems.push(e.message));
    visitor.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') visitorProblems.push(m.text());
    });
    const visitorResults = () => visitor.$$eval('[aria-live] > span:first-child',
                                                (e) => e.map((x) => x.textContent));
    await visitor.evaluateOnNewDocument(noteFirstResults);
    await visitor.goto(served);
    await resultsShown(visitor);
    check('over http the page takes the module itself, not the copy for the disk',
          asked.includes('rcfilter.wasm') && !asked.includes('rcfilter-wasm.js'), asked.join(' '));
    await toolsAsked(visitor, 'rcfilter-tools.wasm', 'over http');
    await toolsAsked(visitor, 'rcfilter-tools.js', 'over http', 'windows\' script');
    const controlled = await visitor.evaluate(() => navigator.serviceWorker.ready.then(() =>
        new Promise((done) => {
          if (navigator.serviceWorker.controller) done(true);
          navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
          setTimeout(() => done(false), 5000);
        })));
    check('a service worker takes the page', controlled);
    const cdp = await visitor.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    same('its manifest reads without errors', manifest.errors, []);
    same('the page can be installed', (await cdp.send('Page.getInstallabilityErrors'))
        .installabilityErrors.map((e) => e.errorId), []);
    const online = await visitorResults();

    // F3 pressed while the design tools are still on their way: the standard-values window
    // opens once they are in, and a digit typed into R meanwhile counts after it.
    {
      const context = await browser.createBrowserContext();
      const early = await context.newPage();
      const earlyProblems = [];
      early.on('pageerror', (e) => earlyProblems.push(e.message));
      early.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warning') earlyProblems.push(m.text());
      });
      await early.setRequestInterception(true);
      let release = null;
      const asked = new Promise((done) => {
        early.on('request', (r) => {
          if (!r.url().endsWith('/rcfilter-tools.wasm')) {
            r.continue();
            return;
          }
          release = () => r.continue();
          done();
        });
      });
      await early.goto(served);
      await resultsShown(early);
      await asked;
      await early.focus('.rcf-client input');
      await early.keyboard.press('F3');
      await early.keyboard.type('5');
      await new Promise((done) => setTimeout(done, 100));
      const values = () => early.evaluate(() => [...document.querySelectorAll('.rcf-window')]
          .filter((w) => !w.hidden).map((w) => w.querySelector('.rcf-caption span').textContent));
      same('F3 before the tools are in waits for them', await values(), ['Калькулятор RC-фильтра']);
      release();
      await early.waitForFunction(() => document.querySelectorAll('.rcf-window:not([hidden])')
          .length === 2, {timeout: 10000}).catch(() => {});
      same('then opens the standard-values window', await values(),
           ['Калькулятор RC-фильтра', 'Подбор номиналов']);
      const typed = await early.evaluate(() => [...document.querySelectorAll('.rcf-edit')]
          .slice(0, 2).map((e) => e.value));
      same('the digit typed meanwhile is in R', typed, ['15', '1']);
      same('and counted', await early.$$eval('[aria-live] > span:first-child',
                                             (e) => e.map((x) => x.textContent)),
           calc('15', 'кОм', '1', 'мкФ').results);
      same('no errors there', earlyProblems, []);
      await context.close();
    }
    // The design tools not to be had: F3 says so above the calculator, which goes on working;
    // once they can be had, the next F3 opens the window and the note goes.
    {
      const context = await browser.createBrowserContext();
      const cut = await context.newPage();
      // The offline worker, once it runs, would fetch the tools itself (its own requests are not
      // the page's to refuse) and answer the page's next request for them.
      await cut.setBypassServiceWorker(true);
      await cut.setRequestInterception(true);
      let refuse = true;
      cut.on('request', (r) => (refuse && r.url().endsWith('/rcfilter-tools.wasm') ? r.abort()
                                                                                 : r.continue()));
      await cut.goto(served);
      await resultsShown(cut);
      const notes = () => cut.$$eval('.rcf-notice', (s) => s.map((e) => e.textContent));
      const shownWindows = () => cut.$$eval('.rcf-window:not([hidden]) .rcf-caption span',
                                            (s) => s.map((e) => e.textContent));
      await cut.focus('.rcf-client input');
      await cut.keyboard.press('F3');
      await cut.waitForSelector('.rcf-notice', {timeout: 5000}).catch(() => {});
      check('without its tools F3 says it could not run', (await notes()).length === 1 &&
            /^Команда не выполнена/.test((await notes())[0]), JSON.stringify(await notes()));
      await cut.focus('.rcf-client input');
      await cut.keyboard.type('5');
      await new Promise((done) => setTimeout(done, 100));
      same('and the calculator goes on working', await cut.$$eval(
          '[aria-live] > span:first-child', (e) => e.map((x) => x.textContent)),
           calc('15', 'кОм', '1', 'мкФ').results);
      refuse = false;
      await cut.keyboard.press('F3');
      await cut.waitForFunction(() => document.querySelectorAll('.rcf-window:not([hidden])')
          .length === 2, {timeout: 10000}).catch(() => {});
      same('once they can be had, F3 opens its window', await shownWindows(),
           ['Калькулятор RC-фильтра', 'Подбор номиналов']);
      same('and the note goes', await notes(), []);
      await context.close();
    }
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await visitor.setOfflineMode(true);
    asked.length = 0;
    await visitor.reload();
    await resultsShown(visitor);
    same('offline, the reloaded page shows its results again', await visitorResults(), online);
    same('the same as the desktop\'s', online, calc('1', 'кОм', '1', 'мкФ').results);
    await visitor.focus('.rcf-client input');
    await visitor.keyboard.press('F3');
    await visitor.waitForFunction(() => document.querySelectorAll('.rcf-window:not([hidden])')
        .length === 2, {timeout: 10000}).catch(() => {});
    check('and opens its standard-values window, its tools kept too', await visitor.evaluate(() =>
        [...document.querySelectorAll('.rcf-window:not([hidden]) .rcf-caption span')]
            .some((t) => t.textContent === 'Подбор номиналов')));
    same('no errors there', visitorProblems, []);
    await visitor.close();
  }

  // A browser that cannot run the calculator says so on the page, in Russian.
  for (const [what, prepare] of [
           ['without scripts', (p) => p.setJavaScriptEnabled(false)],
           ['without WebAssembly',
            (p) => p.evaluateOnNewDocument(() => delete globalThis.WebAssembly)]]) {
    const bare = await browser.newPage();
    await prepare(bare);
    await bare.goto(url);
    await new Promise((done) => setTimeout(done, 300));
    const shown = await bare.$$eval('.rcf-failure', (s) => s.filter((e) => e.offsetHeight > 0)
                                                            .map((e) => e.textContent));
    check(`${what} the page says why it cannot work`, shown.length === 1 &&
          /^Калькулятор не может работать/.test(shown[0]) &&
          (await bare.$$('.rcf-window')).length === 0, JSON.stringify(shown));
    await bare.close();
  }

  // Test programs as pages of their own: GoogleTest's report goes to the console; the page notes
  // the program's result.
  const suites = [
    ['index.html', 'the window layer\'s conformance suite on the web backend'],
    ['hidden-calculator.html', 'the hidden calculator beside the page\'s own, on the web backend'],
  ];
  for (const [file, name] of conformanceDir ? suites : []) {
    const suite = await browser.newPage();
    const output = [];
    suite.on('console', (m) => output.push(m.text()));
    suite.on('pageerror', (e) => output.push('page error: ' + e.message));
    await suite.goto('file://' + path.resolve(conformanceDir, file));
    let result = null;
    try {
      await suite.waitForFunction(() => window.rcfTestResult !== undefined, {timeout: 60000});
      result = await suite.evaluate(() => window.rcfTestResult);
    } catch (e) {
      output.push('the suite did not finish: ' + e.message);
    }
    console.log(output.join('\n'));
    same(name, result, 0);
    await suite.close();
  }
} finally {
  await browser.close();
}
console.log(failures === 0 ? 'all checks passed' : `${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
