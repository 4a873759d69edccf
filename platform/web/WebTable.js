// The page's side of the table control: a <table role="grid"> in a scrolling box, its header row,
// its rows and the selected one, and the user's keys, clicks and double-clicks sent back to the
// program, which keeps the rows and decides every move.
Module['rcfTable'] = (function() {
  'use strict';
  const dom = () => Module['rcfDom'];

  function create(id, windowId) {
    const {EventChoice, EventKey, KeyUp, KeyDown, KeyEnter, KeyHome, KeyEnd, KeyPageUp, KeyPageDown,
           KeyCopy} = dom().codes;
    const keys = {ArrowUp: KeyUp, ArrowDown: KeyDown, Enter: KeyEnter, Home: KeyHome, End: KeyEnd,
                  PageUp: KeyPageUp, PageDown: KeyPageDown};
    const win = dom().node(windowId);
    const box = document.createElement('div');
    box.className = 'rcf-control rcf-table';
    box.hidden = true;
    Object.assign(box.style, {overflow: 'auto', background: '#fff', border: '1px solid #808080'});
    const grid = document.createElement('table');
    grid.setAttribute('role', 'grid');
    grid.tabIndex = 0;
    Object.assign(grid.style, {borderCollapse: 'collapse', tableLayout: 'fixed', outline: 'none',
                               font: 'inherit', whiteSpace: 'pre', cursor: 'default'});
    const columns = document.createElement('colgroup');
    const head = document.createElement('thead');
    const body = document.createElement('tbody');
    grid.append(columns, head, body);
    box.append(grid);
    const send = (kind, a) => dom().send(id, kind, '', a, 0);
    grid.addEventListener('keydown', (e) => {
      if (e.ctrlKey && !e.altKey && !e.shiftKey && e.key.toLowerCase() === 'c') {
        e.preventDefault();
        send(EventKey, KeyCopy);
        return;
      }
      const code = keys[e.key];
      if (code === undefined || e.ctrlKey || e.altKey || e.shiftKey) return;
      e.preventDefault();  // Enter too: the window's default button does not take it
      send(EventKey, code);
    });
    const rowOf = (e) => {
      const row = e.target.closest('tr');
      return row !== null && row.parentElement === body ? Number(row.dataset.index) : -1;
    };
    body.addEventListener('click', (e) => {
      const row = rowOf(e);
      if (row >= 0) send(EventChoice, row);
    });
    body.addEventListener('dblclick', (e) => {
      const row = rowOf(e);
      if (row >= 0) send(EventKey, KeyEnter);
    });
    grid.addEventListener('focus', () => grid.classList.add('rcf-focused'));
    grid.addEventListener('blur', () => grid.classList.remove('rcf-focused'));
    dom().watchFocus(id, grid);
    win.client.insertBefore(box, win.status);
    dom().adopt(id, {kind: 'table', el: box, field: grid, columns, head, body, aligns: '',
                     selected: -1});
  }

  function alignOf(entry, c) {
    const a = entry.aligns[c];
    return a === 'R' ? 'right' : a === 'C' ? 'center' : 'left';
  }

  function cell(tag, text, align) {
    const el = document.createElement(tag);
    el.textContent = text;
    Object.assign(el.style, {textAlign: align, padding: '1px 7px', overflow: 'hidden'});
    return el;
  }

  function setColumns(id, joined, aligns) {
    const entry = dom().node(id);
    if (entry === undefined) return;
    entry.aligns = aligns;
    const headers = aligns.length === 0 ? [] : joined.split('\x1f');
    const row = document.createElement('tr');
    row.setAttribute('role', 'row');
    headers.forEach((text, c) => {
      const th = cell('th', text, alignOf(entry, c));
      th.setAttribute('role', 'columnheader');
      th.scope = 'col';
      Object.assign(th.style, {position: 'sticky', top: '0', background: '#f0f0f0',
                               fontWeight: 'normal', borderBottom: '1px solid #a0a0a0'});
      row.append(th);
    });
    entry.head.replaceChildren(row);
    entry.body.replaceChildren();
    entry.selected = -1;
  }

  function setRows(id, joined, count) {
    const entry = dom().node(id);
    if (entry === undefined) return;
    const rows = [];
    const lines = count === 0 ? [] : joined.split('\x1e');
    lines.forEach((line, r) => {
      const tr = document.createElement('tr');
      tr.setAttribute('role', 'row');
      tr.setAttribute('aria-selected', 'false');
      tr.id = 'rcf-row-' + id + '-' + r;
      tr.dataset.index = r;
      line.split('\x1f').forEach((text, c) => {
        const td = cell('td', text, alignOf(entry, c));
        td.setAttribute('role', 'gridcell');
        tr.append(td);
      });
      rows.push(tr);
    });
    entry.body.replaceChildren(...rows);
    entry.selected = -1;
    entry.field.removeAttribute('aria-activedescendant');
  }

  // The selected row is marked for the eye and for screen readers, and scrolled into view.
  function select(id, row) {
    const entry = dom().node(id);
    if (entry === undefined) return;
    const old = entry.body.children[entry.selected];
    if (old !== undefined) {
      old.setAttribute('aria-selected', 'false');
      old.style.background = old.style.color = '';
    }
    entry.selected = row;
    const now = entry.body.children[row];
    if (now === undefined) {
      entry.field.removeAttribute('aria-activedescendant');
      return;
    }
    now.setAttribute('aria-selected', 'true');
    now.style.background = 'Highlight';
    now.style.color = 'HighlightText';
    entry.field.setAttribute('aria-activedescendant', now.id);
    if (!entry.el.hidden) now.scrollIntoView({block: 'nearest'});
  }

  function setWidths(id, csv) {
    const entry = dom().node(id);
    if (entry === undefined) return;
    const widths = csv === '' ? [] : csv.split(',').map(Number);
    entry.columns.replaceChildren(...widths.map((w) => {
      const col = document.createElement('col');
      col.style.width = w + 'px';
      return col;
    }));
    entry.field.style.width = widths.reduce((a, b) => a + b, 0) + 'px';
  }

  // How many rows the box shows under its header: the step of Page Up and Page Down.
  function pageRows(id) {
    const entry = dom().node(id);
    if (entry === undefined) return 1;
    const first = entry.body.children[0];
    const rowHeight = first !== undefined ? first.getBoundingClientRect().height : 0;
    const header = entry.head.getBoundingClientRect().height;
    if (!(rowHeight > 0)) return 1;
    return Math.max(1, Math.floor((entry.el.clientHeight - header) / rowHeight));
  }

  return {create, setColumns, setRows, select, setWidths, pageRows};
})();
