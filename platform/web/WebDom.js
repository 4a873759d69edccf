// The browser side of the web window system: the DOM elements of windows, controls and message
// boxes, and the user's input sent back to the program. Texts arrive here as UTF-8 pointers and
// leave as JavaScript strings; the program keeps its own texts in Windows-1251.
Module['rcfDom'] = (function() {
  'use strict';
  const nodes = new Map();  // id -> {kind, el, ...}
  const timers = new Map();  // id -> interval handle
  const EventInput = 1, EventChoice = 2, EventFocus = 3, EventBlur = 4, EventTab = 5,
        EventClick = 6, EventKey = 7, EventBoxClosed = 8, EventCommand = 10, EventClose = 11,
        EventPointer = 12;
  const KeyUp = 1, KeyDown = 2, KeyEnter = 3, KeyOpen = 4, KeyHome = 5, KeyEnd = 6, KeyPageUp = 7,
        KeyPageDown = 8, KeyCopy = 9;
  let measureContext = null;
  let boxReturn = null;
  let lastWindow = 0;
  // The first window made is the calculator; the others are its tool windows.
  let mainWindow = 0;
  // The stacking order of the floating tool windows: the one shown or used last is in front.
  let frontLayer = 3;
  let openBox = null;
  let openBoxClosed = null;
  const LongPress = 500;  // milliseconds, as phones take a press for a long one

  // A page whose commands need more of the program first (Module.rcfBeforeCommand answers a
  // promise until it is there) holds a command, and every event after it, until then; a command
  // that could not get it is dropped.
  let held = null;
  function send(id, kind, text, a, b) {
    if (held === null && kind === EventCommand && Module['rcfBeforeCommand']) {
      const ready = Module['rcfBeforeCommand']();
      if (ready) {
        held = [];
        const release = (loaded) => {
          const events = held;
          held = null;
          for (const event of events) {
            if (loaded || event[1] !== EventCommand) send(...event);
          }
        };
        ready.then(() => release(true), (e) => {
          console.error('the command needs a part of the program that was not loaded:', e);
          release(false);
        });
      }
    }
    if (held !== null) {
      held.push([id, kind, text, a, b]);
      return;
    }
    Module['ccall']('rcf_web_event', null, ['number', 'number', 'string', 'number', 'number'],
                    [id, kind, text, a, b]);
  }
  function root() {
    return document.getElementById('rcf-app') || document.body;
  }
  function node(id) {
    return nodes.get(id);
  }

  function createWindow(id, closable) {
    startBuilding();
    const panel = document.createElement('section');
    panel.className = 'rcf-window';
    panel.hidden = true;
    const caption = document.createElement('h1');
    caption.className = 'rcf-caption';
    const title = document.createElement('span');
    title.id = 'rcf-caption-' + id;
    // The heading alone says the caption (a region named after it would have it read twice), and
    // says only the caption, not the names of the buttons on its bar.
    caption.appendChild(title);
    caption.setAttribute('aria-labelledby', title.id);
    const client = document.createElement('div');
    client.className = 'rcf-client';
    const status = document.createElement('div');
    status.className = 'rcf-status';
    status.setAttribute('role', 'status');
    status.hidden = true;
    client.appendChild(status);
    panel.append(caption, client);
    const entry = {kind: 'window', el: panel, caption, title, client, status, menu: null,
                   commands: []};
    if (closable) {
      panel.classList.add('rcf-closable');
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'rcf-close';
      close.textContent = '\u00d7';
      close.setAttribute('aria-label', 'Закрыть');
      close.addEventListener('click', () => send(id, EventClose, '', 0, 0));
      caption.appendChild(close);
    }
    panel.addEventListener('keydown', (e) => windowKey(id, entry, e));
    panel.addEventListener('focusin', () => {
      lastWindow = id;
      if (panel.style.position === 'fixed') panel.style.zIndex = String(++frontLayer);
    });
    // A click on the window's background leaves the focus where it is, as on the desktop.
    panel.addEventListener('mousedown', (e) => {
      if (e.target === panel || e.target === client || e.target.classList.contains('rcf-static') ||
          e.target.parentElement.classList.contains('rcf-static') ||
          e.target.closest('.rcf-caption') !== null && e.target.tagName !== 'BUTTON') {
        e.preventDefault();
      }
    });
    // A long press opens the menu where a right click would; a finger that moves scrolls instead.
    let press = null;
    const release = () => {
      if (press !== null) clearTimeout(press.timer);
      press = null;
    };
    panel.addEventListener('pointerdown', (e) => {
      release();
      if (e.pointerType === 'mouse' || entry.commands.length === 0 ||
          e.target.classList.contains('rcf-edit')) {
        return;
      }
      const x = e.clientX, y = e.clientY;
      press = {x, y, timer: setTimeout(() => {
        press = null;
        openMenu(id, entry, x, y);
      }, LongPress)};
    });
    panel.addEventListener('pointermove', (e) => {
      if (press !== null && Math.hypot(e.clientX - press.x, e.clientY - press.y) > 10) release();
    });
    for (const end of ['pointerup', 'pointercancel']) panel.addEventListener(end, release);
    // Edit boxes keep the browser's own edit menu.
    panel.addEventListener('contextmenu', (e) => {
      if (entry.commands.length === 0 || e.target.classList.contains('rcf-edit')) return;
      e.preventDefault();
      openMenu(id, entry, e.clientX, e.clientY);
    });
    // The window joins the page when it is first shown: built apart from the document, its
    // controls cost no style or layout work as each is added.
    nodes.set(id, entry);
    if (lastWindow === 0) lastWindow = id;
    if (mainWindow === 0) mainWindow = id;
  }

  // Keys in a window: its open menu, Tab, its shortcuts, the menu key.
  function windowKey(id, entry, e) {
    if (entry.menu !== null) {
      menuKey(entry, e);
      return;
    }
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey) {
      e.preventDefault();
      send(id, EventTab, '', e.shiftKey ? 1 : 0, 0);
      return;
    }
    // Enter outside a button presses the window's default button, unless a control took it.
    if (e.key === 'Enter' && !e.defaultPrevented && e.target.tagName !== 'BUTTON' &&
        !e.shiftKey && !e.ctrlKey && !e.altKey) {
      const button = entry.client.querySelector(':scope > button.rcf-default');
      if (button !== null) {
        e.preventDefault();
        send(Number(button.dataset.id), EventClick, '', 0, 0);
        return;
      }
    }
    // Escape that an open list took closes only the list.
    const index = entry.commands.findIndex(
        (c) => matches(c, e) && !(e.defaultPrevented && c.shortcut[1] === 'Escape'));
    if (index >= 0) {
      e.preventDefault();
      send(id, EventCommand, '', index, 0);
      return;
    }
    const inEdit = e.target.classList.contains('rcf-edit');
    if (entry.commands.length > 0 && !inEdit &&
        (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey))) {
      e.preventDefault();
      const r = (e.target === document.body ? entry.el : e.target).getBoundingClientRect();
      openMenu(id, entry, r.left, r.bottom);
    }
  }

  // Keys while no control has the focus go to the window that had it last.
  document.addEventListener('keydown', (e) => {
    if (e.target !== document.body && e.target !== document.documentElement) return;
    const entry = node(lastWindow);
    if (entry !== undefined && !entry.el.hidden) windowKey(lastWindow, entry, e);
  });

  // A shortcut: [function key 1..12 or 0, letter, 'Escape' or '', modifier bits 1 Shift 2 Ctrl
  // 4 Alt].
  function matches(command, e) {
    const [fn, letter, modifiers] = command.shortcut;
    if (fn === 0 && letter === '') return false;
    const held = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    if (held !== modifiers) return false;
    if (letter === 'Escape') return e.key === 'Escape';
    return fn > 0 ? e.key === 'F' + fn : e.code === 'Key' + letter;
  }

  // The commands as text U+001F shortcut U+001E ...
  function setMenu(id, joined, count) {
    const entry = node(id);
    if (entry === undefined) return;
    entry.commands = count === 0 ? [] : joined.split('\x1e').map((part) => {
      const [text, fn, letter, modifiers] = part.split('\x1f');
      return {text, shortcut: [Number(fn), letter, Number(modifiers)]};
    });
    toolsButton(id, entry);
  }

  // A window with a menu shows a button for it on its caption bar: a phone has no right click.
  function toolsButton(id, entry) {
    if (entry.commands.length === 0) {
      if (entry.tools) entry.tools.remove();
      entry.tools = null;
      return;
    }
    if (entry.tools) return;
    const button = document.createElement('button');
    button.type = 'button';
    // Its three bars and the lists' arrows are drawn by the page's style: glyphs no text font
    // has would send the browser looking through the system's fonts while the window is built.
    button.className = 'rcf-tools';
    button.setAttribute('aria-label', 'Меню');
    button.setAttribute('aria-haspopup', 'menu');
    // The menu takes the focus from where it was, not from this button.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      if (entry.menu !== null) {
        closeMenu(entry);
        return;
      }
      const r = button.getBoundingClientRect();
      openMenu(id, entry, r.left, r.bottom);
    });
    entry.caption.insertBefore(button, entry.title);
    entry.tools = button;
  }

  function shortcutText([fn, letter, modifiers]) {
    if (fn === 0 && letter === '') return '';
    return (modifiers & 2 ? 'Ctrl+' : '') + (modifiers & 1 ? 'Shift+' : '') +
           (modifiers & 4 ? 'Alt+' : '') +
           (fn > 0 ? 'F' + fn : letter === 'Escape' ? 'Esc' : letter);
  }

  function openMenu(id, entry, x, y) {
    closeMenu(entry);
    const menu = document.createElement('ul');
    menu.className = 'rcf-menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Меню: ' + entry.title.textContent);
    menu.tabIndex = -1;
    entry.commands.forEach((command, index) => {
      const item = document.createElement('li');
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      const keys = shortcutText(command.shortcut);
      item.textContent = command.text;
      if (keys !== '') {
        // The item's name is its text; the shortcut is told apart as its key.
        item.setAttribute('aria-keyshortcuts', keys.replace(/Ctrl/, 'Control'));
        const hint = document.createElement('span');
        hint.setAttribute('aria-hidden', 'true');
        hint.className = 'rcf-shortcut';
        hint.textContent = keys;
        item.appendChild(hint);
      }
      item.addEventListener('click', () => pick(id, entry, index));
      menu.appendChild(item);
    });
    // The menu lies inside the window, whose zoom scales its place as well.
    const zoom = Number(entry.el.style.zoom) || 1;
    menu.style.left = x / zoom + 'px';
    menu.style.top = y / zoom + 'px';
    entry.menuReturn = document.activeElement;
    entry.menu = menu;
    entry.el.appendChild(menu);
    menu.firstElementChild.focus();
    menu.addEventListener('focusout', (e) => {
      if (!menu.contains(e.relatedTarget)) closeMenu(entry);
    });
  }

  function closeMenu(entry) {
    if (entry.menu === null) return;
    const menu = entry.menu;
    entry.menu = null;
    menu.remove();
    const back = entry.menuReturn;
    entry.menuReturn = null;
    if (back && back.isConnected && document.activeElement !== back) back.focus();
  }

  // The command runs once the menu has closed.
  function pick(id, entry, index) {
    closeMenu(entry);
    send(id, EventCommand, '', index, 0);
  }

  function menuKey(entry, e) {
    const items = [...entry.menu.children];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      closeMenu(entry);
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      const next = (at + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length;
      items[next].focus();
    } else if (e.key === 'Enter' && at >= 0) {
      items[at].click();
    } else {
      return;
    }
    e.preventDefault();
  }

  function labelFor(id, field, parent) {
    const label = document.createElement('label');
    label.className = 'rcf-sr';
    label.htmlFor = field.id;
    parent.insertBefore(label, parent.lastElementChild);
    return label;
  }

  // Left and Right move the caret from where it is, also out of a selection (a browser would
  // first collapse the selection to its near end).
  function windowsCaretKeys(field) {
    field.addEventListener('keydown', (e) => {
      if ((e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') || e.shiftKey || e.ctrlKey ||
          e.altKey || e.metaKey || field.selectionStart === field.selectionEnd) {
        return;
      }
      e.preventDefault();
      const caret = field.selectionDirection === 'backward' ? field.selectionStart
                                                           : field.selectionEnd;
      const to = Math.max(0, Math.min(field.value.length, caret + (e.key === 'ArrowLeft' ? -1 : 1)));
      field.setSelectionRange(to, to);
    });
  }

  function watchFocus(id, el) {
    el.addEventListener('focus', () => send(id, EventFocus, '', 0, 0));
    el.addEventListener('blur', () => send(id, EventBlur, '', 0, 0));
  }

  function createEdit(id, windowId) {
    const win = node(windowId);
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'rcf-' + id;
    input.className = 'rcf-control rcf-edit';
    input.hidden = true;
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.maxLength = 32767;
    // Numbers are typed with a point, an exponent and suffixes in Latin letters. "decimal" gives
    // a Russian phone only a comma and "numeric" no separator at all; the URL layout is Latin and
    // keeps "." on its first page in every language.
    input.inputMode = 'url';
    windowsCaretKeys(input);
    input.addEventListener('input', () =>
        send(id, EventInput, input.value, input.selectionStart, input.selectionEnd));
    watchFocus(id, input);
    win.client.insertBefore(input, win.status);
    const label = labelFor(id, input, win.client);
    nodes.set(id, {kind: 'edit', el: input, label});
  }

  // An editable list: a text field with a button that opens its list of items.
  function createCombo(id, windowId, editable) {
    const win = node(windowId);
    const box = document.createElement('div');
    box.className = 'rcf-control rcf-combo';
    box.hidden = true;
    const listId = 'rcf-list-' + id;
    const list = document.createElement('ul');
    list.id = listId;
    list.className = 'rcf-list';
    list.setAttribute('role', 'listbox');
    list.hidden = true;
    const field = document.createElement('input');
    field.type = 'text';
    field.id = 'rcf-' + id;
    field.spellcheck = false;
    field.autocomplete = 'off';
    field.readOnly = !editable;
    field.maxLength = 32767;
    windowsCaretKeys(field);
    field.setAttribute('role', 'combobox');
    field.setAttribute('aria-autocomplete', 'none');
    field.setAttribute('aria-expanded', 'false');
    field.setAttribute('aria-controls', listId);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'rcf-drop';
    button.tabIndex = -1;
    button.setAttribute('aria-hidden', 'true');
    const entry = {kind: 'combo', el: box, field, list, button, label: null};
    const open = (on) => {
      if (on) markChosen(entry);
      list.hidden = !on;
      field.setAttribute('aria-expanded', on ? 'true' : 'false');
    };
    entry.open = open;
    // Opening the list ends the editing of the field first.
    const toggle = () => {
      if (list.hidden) send(id, EventKey, '', KeyOpen, 0);
      open(list.hidden);
    };
    button.addEventListener('mousedown', (e) => {
      e.preventDefault();  // the field keeps the focus
      field.focus();
      toggle();
    });
    list.addEventListener('mousedown', (e) => {
      e.preventDefault();
      const item = e.target.closest('li');
      if (item === null) return;
      open(false);
      send(id, EventChoice, '', Number(item.dataset.index), 0);
    });
    field.addEventListener('input', () =>
        send(id, EventInput, field.value, field.selectionStart, field.selectionEnd));
    // A finger cannot hit the small button: a tap on the field opens the list too.
    let touched = false;
    field.addEventListener('pointerdown', (e) => {
      touched = e.pointerType !== 'mouse';
    });
    field.addEventListener('click', () => {
      if (touched && list.hidden && !field.disabled) toggle();
      touched = false;
    });
    field.addEventListener('keydown', (e) => {
      if (e.key === 'ArrowDown' && e.altKey) {
        e.preventDefault();
        toggle();
      } else if (e.key === 'Escape' && !list.hidden) {
        e.preventDefault();
        open(false);
      } else if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && !e.ctrlKey && !e.altKey) {
        e.preventDefault();
        send(id, EventKey, '', e.key === 'ArrowUp' ? KeyUp : KeyDown, 0);
      } else if (e.key === 'Enter') {
        // Enter in an open list takes its item; it presses no button.
        if (!list.hidden) e.preventDefault();
        open(false);
        send(id, EventKey, '', KeyEnter, 0);
      }
    });
    // The wheel steps through the items of the list that has the focus, up towards the first.
    field.addEventListener('wheel', (e) => {
      if (document.activeElement !== field || e.deltaY === 0) return;
      e.preventDefault();
      const steps = Math.max(1, Math.round(Math.abs(e.deltaY) / 100));
      for (let i = 0; i < steps; i++) send(id, EventKey, '', e.deltaY < 0 ? KeyUp : KeyDown, 0);
    });
    field.addEventListener('focus', () => send(id, EventFocus, '', 0, 0));
    field.addEventListener('blur', () => {
      open(false);
      send(id, EventBlur, '', 0, 0);
    });
    box.append(field, button, list);
    win.client.insertBefore(box, win.status);
    entry.label = labelFor(id, field, win.client);
    nodes.set(id, entry);
  }

  // The item whose text the field shows is the chosen one, for a screen reader too.
  function markChosen(entry) {
    for (const item of entry.list.children) {
      item.setAttribute('aria-selected', item.textContent === entry.field.value ? 'true' : 'false');
    }
  }

  // Through the asynchronous clipboard where the page may use it, else the older copy command.
  function copyText(text) {
    const old = () => {
      const area = document.createElement('textarea');
      area.value = text;
      area.className = 'rcf-sr';
      const back = document.activeElement;
      document.body.appendChild(area);
      area.select();
      try {
        document.execCommand('copy');
      } finally {
        area.remove();
        if (back && back.isConnected) back.focus();
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(old);
    } else {
      old();
    }
  }

  // A push button: the browser presses it on a click, Space or Enter.
  function createButton(id, windowId) {
    const win = node(windowId);
    const el = document.createElement('button');
    el.type = 'button';
    el.className = 'rcf-control rcf-button';
    el.hidden = true;
    el.dataset.id = id;
    el.addEventListener('click', () => send(id, EventClick, '', 0, 0));
    watchFocus(id, el);
    win.client.insertBefore(el, win.status);
    nodes.set(id, {kind: 'button', el});
  }

  function createStatic(id, windowId) {
    const win = node(windowId);
    const el = document.createElement('div');
    el.className = 'rcf-control rcf-static';
    el.hidden = true;
    const shown = document.createElement('span');
    const spoken = document.createElement('span');
    spoken.className = 'rcf-sr';
    el.append(shown, spoken);
    el.addEventListener('click', () => send(id, EventClick, '', 0, 0));
    win.client.insertBefore(el, win.status);
    nodes.set(id, {kind: 'static', el, shown, spoken});
  }

  // What takes the keys and the focus: a list's text field, a table's grid, else the element.
  function fieldOf(entry) {
    return entry.field !== undefined ? entry.field : entry.el;
  }

  function fieldById(id) {
    const entry = node(id);
    return entry === undefined ? null : fieldOf(entry);
  }

  function comboParts(id) {
    const entry = node(id);
    return entry === undefined || entry.kind !== 'combo' ? null : entry;
  }

  function remove(id) {
    const entry = node(id);
    if (entry === undefined) return;
    entry.el.remove();
    if (entry.label) entry.label.remove();
    if (entry.told) entry.told.remove();
    nodes.delete(id);
  }

  // A window's outer rectangle holds its caption bar and border: 6 x 25 pixels of frame.
  function geometry(id, left, top, width, height) {
    const entry = node(id);
    if (entry === undefined) return;
    const s = entry.el.style;
    s.width = width + 'px';
    // A window's caption bar may be taller on a touch screen; its client area keeps its size.
    s.height = entry.kind === 'window' ? `calc(${height}px + var(--rcf-caption-extra, 0px))`
                                       : height + 'px';
    if (entry.kind !== 'window') {
      s.left = left + 'px';
      s.top = top + 'px';
    } else {
      fitWidth(entry);
    }
  }

  // The calculator, wider than the page, is scaled down as a whole, its layout kept; a tool
  // window keeps its scale and scrolls inside instead.
  function fitWidth(entry) {
    if (entry.el.classList.contains('rcf-closable')) return;
    // Read from the style, not the layout, which is still being built.
    const page = getComputedStyle(document.body);
    const room = window.innerWidth - parseFloat(page.paddingLeft) - parseFloat(page.paddingRight);
    const width = parseFloat(entry.el.style.width);
    const zoom = room > 0 && width > room ? room / width : 1;
    entry.el.style.zoom = zoom === 1 ? '' : String(zoom);
    entry.el.style.setProperty('--rcf-zoom', String(zoom));
    if (entry.menu !== null) closeMenu(entry);
  }
  window.addEventListener('resize', () => {
    for (const entry of nodes.values()) {
      if (entry.kind === 'window') fitWidth(entry);
    }
  });
  // A tool window floats over the page, so that the calculator stays where it is: in the
  // viewport beside the calculator (right, else left, else below, else above), else over it.
  function placeBeside(entry) {
    const main = node(mainWindow);
    if (main === undefined || main.el.hidden) return;
    const el = entry.el;
    el.style.position = 'fixed';
    el.style.zIndex = String(++frontLayer);
    el.style.maxWidth = '100vw';
    el.style.maxHeight = '100vh';
    const m = main.el.getBoundingClientRect();
    const w = el.offsetWidth, h = el.offsetHeight;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const gap = 8;
    const clamp = (v, low, high) => Math.max(low, Math.min(v, high));
    const top = clamp(m.top, 0, vh - h), left = clamp(m.left, 0, vw - w);
    const spots = [[m.right + gap, top, m.right + gap + w <= vw],
                   [m.left - gap - w, top, m.left - gap - w >= 0],
                   [left, m.bottom + gap, m.bottom + gap + h <= vh],
                   [left, m.top - gap - h, m.top - gap - h >= 0]];
    const spot = spots.find((s) => s[2]) ||
                 [clamp(m.right + gap, 0, Math.max(vw - w, 0)), Math.max(top, 0), true];
    el.style.left = Math.round(spot[0]) + 'px';
    el.style.top = Math.round(spot[1]) + 'px';
  }

  function setVisible(id, on) {
    const entry = node(id);
    if (entry === undefined) return;
    entry.el.hidden = !on;
    if (on && entry.kind === 'window' && !entry.el.isConnected) root().appendChild(entry.el);
    if (on && entry.kind === 'window' && id !== mainWindow) placeBeside(entry);
  }

  function setEnabled(id, on) {
    const entry = node(id);
    if (entry === undefined) return;
    if (entry.kind === 'edit' || entry.kind === 'button') entry.el.disabled = !on;
    if (entry.kind === 'combo') entry.field.disabled = entry.button.disabled = !on;
    entry.el.classList.toggle('rcf-disabled', !on);
  }

  function style(id, property, value) {
    const entry = node(id);
    if (entry === undefined) return;
    const target = entry.kind === 'combo' && !property.startsWith('--') ? entry.field : entry.el;
    target.style.setProperty(property, value);
    if (entry.kind === 'window') entry.client.style.setProperty(property, value);
  }

  // A control's font, set whole as it always is: six properties in one call from the program, its
  // size by the same rule as the measuring's. The style's bits: 1 bold, 2 italic, 4 underlined, 8
  // struck out.
  function setFont(id, family, height, bits, color) {
    const lines = (bits & 4 ? ['underline'] : []).concat(bits & 8 ? ['line-through'] : []);
    style(id, 'font-family', family);
    style(id, 'font-size', pixels(height) + 'px');
    style(id, 'font-weight', bits & 1 ? 'bold' : 'normal');
    style(id, 'font-style', bits & 2 ? 'italic' : 'normal');
    style(id, 'text-decoration', lines.length === 0 ? 'none' : lines.join(' '));
    style(id, 'color', color);
  }

  function setClass(id, name, on) {
    const entry = node(id);
    if (entry !== undefined) entry.el.classList.toggle(name, on);
  }

  function setTitleAttribute(id, text) {
    const entry = node(id);
    if (entry !== undefined) entry.el.title = text;
  }

  // Edits and lists are named by their label; a static with a name is a result, spoken whole
  // whenever it changes.
  function setName(id, text) {
    const entry = node(id);
    if (entry === undefined) return;
    if (entry.label) entry.label.textContent = text;
    if (entry.kind === 'static') {
      entry.spoken.textContent = text;
      entry.shown.setAttribute('aria-hidden', text === '' ? 'false' : 'true');
      if (text === '') {
        entry.el.removeAttribute('aria-live');
      } else {
        entry.el.setAttribute('aria-live', 'polite');
        entry.el.setAttribute('aria-atomic', 'true');
      }
    }
    if (entry.kind === 'window' || entry.kind === 'button' || entry.kind === 'canvas' ||
        entry.kind === 'table') {
      const named = fieldOf(entry);
      if (text === '') {
        named.removeAttribute('aria-label');
      } else {
        named.setAttribute('aria-label', text);
      }
    }
  }

  // On a page that asks for it (Module.rcfShowWhole), the windows built at the start are first
  // shown once the first tick after the build has filled them (at the latest ShowWhole ms after
  // the build has given the browser its loop back, however long the build took), never with their
  // texts still empty; a focus given before then waits too, as a focus forces a layout, and one
  // while a window is being built lays out half a window.
  const ShowWhole = 100;
  let building = Module['rcfShowWhole'] === true;
  let waitingFocus = null;
  function startBuilding() {
    if (!building || root().style.visibility === 'hidden') return;
    root().style.visibility = 'hidden';
    setTimeout(() => setTimeout(built, ShowWhole));
  }
  function built() {
    if (!building) return;
    building = false;
    root().style.visibility = '';
    if (waitingFocus !== null) focus(waitingFocus);
    shownFilled();
  }
  // Module.rcfShown is told once the windows are shown and a tick has filled them: the page's
  // first results are in.
  let ticked = false, toldShown = false;
  function shownFilled() {
    if (toldShown || building || !ticked) return;
    toldShown = true;
    if (Module['rcfShown']) Module['rcfShown']();
  }
  function focus(id) {
    if (building) {
      waitingFocus = id;
      return;
    }
    const entry = node(id);
    if (entry !== undefined) fieldOf(entry).focus({preventScroll: true});
  }

  function setValue(id, text) {
    const entry = node(id);
    if (entry === undefined) return;
    const field = fieldOf(entry);
    field.value = text;
    field.setSelectionRange(text.length, text.length);
    if (entry.kind === 'combo') markChosen(entry);
  }

  function setSelection(id, start, end) {
    const entry = node(id);
    if (entry !== undefined) fieldOf(entry).setSelectionRange(start, end);
  }

  function selection(id, which) {
    const entry = node(id);
    if (entry === undefined) return 0;
    const field = fieldOf(entry);
    return which === 0 ? field.selectionStart : field.selectionEnd;
  }

  function setFieldFlag(id, name, value) {
    const entry = node(id);
    if (entry === undefined) return;
    const field = fieldOf(entry);
    if (name === 'password') field.type = value ? 'password' : 'text';
    if (name === 'readOnly') field.readOnly = value !== 0;
    if (name === 'maxLength') field.maxLength = value;
  }

  // The items as one text, separated by U+001F.
  function setItems(id, joined, count) {
    const entry = node(id);
    if (entry === undefined) return;
    const texts = count === 0 ? [] : joined.split('\x1f');
    entry.list.replaceChildren(...texts.map((text, index) => {
      const item = document.createElement('li');
      item.setAttribute('role', 'option');
      item.dataset.index = index;
      item.textContent = text;
      return item;
    }));
  }

  function setStaticText(id, text) {
    const entry = node(id);
    if (entry !== undefined) (entry.kind === 'button' ? entry.el : entry.shown).textContent = text;
  }

  // A font's size in pixels from the program's height: a negative height is the characters'
  // own, a positive one their cell's (about a fifth more), 0 the default.
  function pixels(height) {
    return height < 0 ? -height : height > 0 ? Math.trunc(height * 4 / 5) : 11;
  }
  function font(face, height, style) {
    const shape = (style & 2 ? 'italic ' : '') + (style & 1 ? 'bold ' : '');
    return shape + pixels(height) + 'px ' + face;
  }

  // A window measures the same few texts in the same few fonts again and again, each for its
  // width and then its height: one measuring gives all four.
  const measured = new Map();
  function measure(face, height, style, text, what) {
    const shape = font(face, height, style);
    const key = shape + '\x1f' + text;
    let sizes = measured.get(key);
    if (sizes === undefined) {
      sizes = measureOnce(shape, text);
      measured.set(key, sizes);
    }
    return sizes[what];
  }
  // Width, line height, ascent, and the ink's ascent (of a digit, say).
  function measureOnce(shape, text) {
    // The page may have begun measuring before the program ran (index.html).
    if (measureContext === null) {
      measureContext = self.rcfMeasuring || document.createElement('canvas').getContext('2d');
    }
    if (measureContext.font !== shape) measureContext.font = shape;
    const m = measureContext.measureText(text);
    return [Math.ceil(m.width), Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent),
            Math.round(m.fontBoundingBoxAscent), Math.round(m.actualBoundingBoxAscent)];
  }

  function setCaption(id, text, isMain) {
    const entry = node(id);
    if (entry === undefined) return;
    entry.title.textContent = text;
    if (isMain) document.title = text;
  }

  // The panels' texts separated by U+001F, their right edges by commas (-1: to the end); a
  // leading tab centres a text, two right-align it.
  function setStatus(id, texts, edges, visible) {
    const entry = node(id);
    if (entry === undefined) return;
    const rights = edges.split(',').map(Number);
    const panels = texts.split('\x1f').map((text, i) => [text, rights[i]]);
    let left = 0;
    entry.status.replaceChildren(...panels.map(([text, right]) => {
      const part = document.createElement('span');
      let align = 'left';
      if (text.startsWith('\t\t')) {
        align = 'right';
        text = text.slice(2);
      } else if (text.startsWith('\t')) {
        align = 'center';
        text = text.slice(1);
      }
      part.textContent = text;
      part.style.textAlign = align;
      if (right >= 0) {
        part.style.flex = '0 0 ' + Math.max(0, right - left) + 'px';
        left = right;
      } else {
        part.style.flex = '1 1 auto';
      }
      return part;
    }));
    entry.status.hidden = !visible || panels.length === 0;
  }

  // A modal box: it takes the focus and gives it back to where it was when it closes.
  function showBox(caption, text, icon) {
    boxReturn = document.activeElement;
    openBox = null;
    const dialog = document.createElement('dialog');
    dialog.className = 'rcf-box';
    const heading = document.createElement('h2');
    heading.textContent = caption;
    heading.id = 'rcf-box-caption';
    const message = document.createElement('p');
    message.textContent = text;
    message.id = 'rcf-box-text';
    if (icon === 1) dialog.setAttribute('role', 'alertdialog');
    dialog.setAttribute('aria-labelledby', heading.id);
    dialog.setAttribute('aria-describedby', message.id);
    const form = document.createElement('form');
    form.method = 'dialog';
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.autofocus = true;
    form.appendChild(ok);
    dialog.append(heading, message, form);
    const closed = () => {
      dialog.remove();
      openBox = null;
      const back = boxReturn;
      boxReturn = null;
      if (back && back.isConnected) back.focus({preventScroll: true});
    };
    dialog.addEventListener('close', () => {
      if (openBox !== dialog) return;
      closed();
      send(0, EventBoxClosed, '', 0, 0);
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
    openBox = dialog;
    openBoxClosed = closed;
  }

  // Closes the open box at once, as the scripted user dismisses it, without the report.
  function dismissBox() {
    const dialog = openBox;
    if (dialog === null) return;
    openBox = null;
    dialog.close();
    openBoxClosed();
  }

  // The program's posted events run from the browser's loop, soon after they are posted.
  function wake() {
    setTimeout(() => Module['_rcf_web_flush'](), 0);
  }

  function setTimer(id, milliseconds, on) {
    if (timers.has(id)) clearInterval(timers.get(id));
    timers.delete(id);
    if (!on) return;
    const period = Math.max(1, milliseconds);
    const tick = () => {
      Module['_rcf_web_timer'](id);
      ticked = true;
      built();
      shownFilled();
    };
    const handle = setInterval(tick, period);
    timers.set(id, handle);
    // While the windows are being built, a tick already due when the next frame begins runs at
    // its start, before its layout: the windows are laid out once, with the tick's texts, and
    // painted with them. The next tick then comes a period later.
    if (building) {
      const due = performance.now() + period;
      requestAnimationFrame(() => {
        if (timers.get(id) !== handle || performance.now() < due) return;
        clearInterval(handle);
        timers.set(id, setInterval(tick, period));
        tick();
      });
    }
  }

  return {createWindow, createEdit, createCombo, createStatic, createButton,
          setMenu, copyText, remove, geometry, setVisible,
          setEnabled, style, setFont, setClass, setTitleAttribute, setName, focus, setValue,
          setSelection, selection, setFieldFlag, setItems, setStaticText, measure, setCaption,
          setStatus, showBox, dismissBox, wake, setTimer, fieldOf: fieldById,
          comboParts, send, watchFocus, node,
          // The event kinds and key codes, as the program numbers them, for the other files.
          codes: {EventChoice, EventKey, KeyUp, KeyDown, KeyEnter, KeyHome, KeyEnd, KeyPageUp,
                  KeyPageDown, KeyCopy, EventPointer},
          // A kind of control defined in a file of its own joins the elements here.
          adopt: (id, entry) => nodes.set(id, entry)};
})();
