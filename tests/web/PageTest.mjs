// The calculator page in headless Chromium, typed into as a user types: every result it shows is
// compared with what the Linux build's rcfilter-cli prints for the same inputs; then the error
// box, focus and Tab, the names screen readers hear, and that the page asks for nothing on the
// network. One browser, one page session for all of it; then, with CONFORMANCE-DIR, the test
// programs built as pages there: the window layer's conformance suite and the hidden calculator.
// Usage: node PageTest.mjs PAGE-DIR RCFILTER-CLI [SCREENSHOT.png [CONFORMANCE-DIR]]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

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

// What the command-line tool prints for these inputs: the three results, or the error text.
function calc(r, rUnit, c, cUnit) {
  try {
    const out = execFileSync(cli, ['calc', '--', r, rUnit, c, cUnit],
                               {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    return {results: out.split('\n').slice(0, 3), error: ''};
  } catch (e) {
    if (e.status !== 1) throw e;
    return {results: e.stdout.split('\n').slice(0, 3), error: e.stderr.trim()};
  }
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
  await page.waitForFunction(() => {
    const live = document.querySelectorAll('[aria-live] > span:first-child');
    return live.length === 3 && [...live].every((s) => s.textContent !== '0');
  }, {timeout: 10000});
  console.log(`info: first results ${Date.now() - started} ms after navigation`);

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
  const results = () => page.$$eval('[aria-live] > span:first-child', (s) => s.map((e) => e.textContent));
  const spoken = () => page.$$eval('[aria-live]', (s) => s.map((e) => e.lastElementChild.textContent));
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

  await shownMatches('at start');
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
    await page.keyboard.press('F2');
    await settle();
    const plot = (await page.$$('.rcf-window'))[1];
    check('F2 opens the plot window', plot !== undefined &&
          await plot.evaluate((w) => !w.hidden && w.querySelectorAll('svg polyline').length > 0));
    if (plot !== undefined) {
      const texts = await plot.$$eval('svg text', (s) => s.map((e) => e.textContent));
      check('the plot is of these R and C and marks the cut-off',
            texts.some((t) => t.includes('R = 4.7 кОм, C = 10 мкФ')) &&
            texts.some((t) => t.includes(want[2] + ' Гц')), JSON.stringify(texts.slice(0, 6)));
      await plot.$eval('.rcf-close', (b) => b.click());
      check('its close button hides it', await plot.evaluate((w) => w.hidden));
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

  // "Сохранить…" in the plot window: the browser downloads the command-line tool's SVG.
  {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'rcfilter-page-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await (await field(R)).focus();
    await page.keyboard.press('F2');
    await settle();
    const save = await page.$('button[aria-label="Сохранить график"]');
    check('the plot window has its "Сохранить…" button', save !== null);
    if (save !== null) {
      await save.click();
      const saved = path.join(downloads, 'rcfilter-bode.svg');
      for (let i = 0; i < 100 && !fs.existsSync(saved); i++) await settle();
      const cliFile = path.join(downloads, 'cli.svg');
      execFileSync(cli, ['plot', '1.6', 'kohm', '100', 'nf', '--kind', 'bode', '--size', '640x440',
                         '--out', cliFile]);
      check('the download is the command-line tool\'s plot of the pair, byte for byte',
            fs.existsSync(saved) && fs.readFileSync(saved).equals(fs.readFileSync(cliFile)),
            fs.existsSync(saved) ? fs.statSync(saved).size + ' bytes' : 'nothing downloaded');
      // What the canvas shows: the document it was given, and the elements it holds.
      const shown = await page.$eval('.rcf-window:not([hidden]) .rcf-canvas', (el) => ({
        source: el.rcfSource,
        elements: el.children.length === 1 ? new XMLSerializer().serializeToString(el.firstChild) : '',
      }));
      const savedText = fs.existsSync(saved) ? fs.readFileSync(saved, 'utf8') : '';
      check('the plot shown is the saved SVG, byte for byte',
            savedText !== '' && shown.source === savedText,
            `${(shown.source || '').length} characters shown, ${savedText.length} saved`);
      const parsedSaved = await page.evaluate((text) => new XMLSerializer().serializeToString(
          new DOMParser().parseFromString(text, 'image/svg+xml').documentElement), savedText);
      check('the plot\'s elements are the saved document\'s, element for element',
            shown.elements !== '' && shown.elements === parsedSaved);
      check('the plot shown is the command-line tool\'s plot of the pair, byte for byte',
            shown.source === fs.readFileSync(cliFile, 'utf8'));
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
