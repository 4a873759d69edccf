// The scripted user of the page's tests: each action dispatches the DOM events a person's key,
// paste, wheel turn or click dispatches, and does what a text field or a button does by default.
Module['rcfUser'] = (function() {
  'use strict';
  const dom = {
    fieldOf: (id) => Module['rcfDom'].fieldOf(id),
    comboParts: (id) => Module['rcfDom'].comboParts(id),
  };
  const keyNames = ['Tab', 'Enter', 'Escape', 'Backspace', 'Delete', 'ArrowLeft', 'ArrowRight',
                    'Home', 'End', 'ArrowUp', 'ArrowDown', 'F2', 'F3', 'F10', 'ContextMenu',
                    'PageUp', 'PageDown'];

  // Replaces the selection with text as far as the length limit allows; a field reports the edit
  // whenever it replaced a selection or inserted something, even the same text.
  function insert(field, text, inputType) {
    if (field.disabled || field.readOnly) return;
    const start = field.selectionStart, end = field.selectionEnd;
    if (field.maxLength >= 0) {
      text = text.slice(0, Math.max(0, field.maxLength - (field.value.length - (end - start))));
    }
    if (text === '' && start === end) return;
    field.setRangeText(text, start, end, 'end');
    field.dispatchEvent(new InputEvent('input', {inputType, data: text, bubbles: true}));
  }

  function remove(field, forward) {
    if (field.disabled || field.readOnly) return;
    let start = field.selectionStart, end = field.selectionEnd;
    if (start === end) {
      if (forward ? end >= field.value.length : start === 0) return;
      if (forward) end++; else start--;
    }
    field.setRangeText('', start, end, 'end');
    field.dispatchEvent(new InputEvent('input', {
      inputType: forward ? 'deleteContentForward' : 'deleteContentBackward', bubbles: true}));
  }

  // The caret moves; with Shift the selection's far end moves and its anchor stays.
  function move(field, to, extend) {
    const backward = field.selectionDirection === 'backward';
    const anchor = backward ? field.selectionEnd : field.selectionStart;
    const caret = backward ? field.selectionStart : field.selectionEnd;
    const position = Math.max(0, Math.min(field.value.length, to(caret, field)));
    if (!extend) {
      // Without Shift, Left and Right first collapse a selection to its near end.
      field.setSelectionRange(position, position);
    } else if (position < anchor) {
      field.setSelectionRange(position, anchor, 'backward');
    } else {
      field.setSelectionRange(anchor, position, 'forward');
    }
  }

  function key(id, code, modifiers) {
    const field = dom.fieldOf(id);
    if (field === null) return;
    const name = keyNames[code];
    const shift = (modifiers & 1) !== 0, ctrl = (modifiers & 2) !== 0, alt = (modifiers & 4) !== 0;
    const down = new KeyboardEvent('keydown', {key: name, shiftKey: shift, ctrlKey: ctrl,
                                               altKey: alt, bubbles: true, cancelable: true});
    if (!field.dispatchEvent(down) || ctrl || alt) return;
    // Only a text field edits and moves a caret; a button takes Enter, anything else nothing.
    if (field.tagName !== 'INPUT') {
      if (name === 'Enter' && field.tagName === 'BUTTON' && !shift) field.click();
      return;
    }
    const collapsed = field.selectionStart === field.selectionEnd;
    switch (name) {
      case 'Backspace': remove(field, false); break;
      case 'Delete': remove(field, true); break;
      case 'ArrowLeft':
        move(field, (c) => (collapsed || shift ? c - 1 : field.selectionStart), shift);
        break;
      case 'ArrowRight':
        move(field, (c) => (collapsed || shift ? c + 1 : field.selectionEnd), shift);
        break;
      case 'Home': move(field, () => 0, shift); break;
      case 'End': move(field, (c, f) => f.value.length, shift); break;
      case 'Enter':
        if (field.tagName === 'BUTTON' && !shift) field.click();
        break;
      default: break;
    }
  }

  // Space presses a button when the key comes up.
  function space(button) {
    const options = {key: ' ', code: 'Space', bubbles: true, cancelable: true};
    if (button.dispatchEvent(new KeyboardEvent('keydown', options)) &&
        button.dispatchEvent(new KeyboardEvent('keyup', options))) {
      button.click();
    }
  }

  function type(id, text) {
    for (const c of text) {
      if (c === '\t') {
        key(id, 0, 0);
      } else if (dom.fieldOf(id) !== null && dom.fieldOf(id).tagName === 'BUTTON') {
        if (c === ' ') space(dom.fieldOf(id));
      } else {
        const field = dom.fieldOf(id);
        if (field !== null) insert(field, c, 'insertText');
      }
    }
  }

  function paste(id, text) {
    const field = dom.fieldOf(id);
    if (field !== null) insert(field, text, 'insertFromPaste');
  }

  function wheel(id, notches) {
    const field = dom.fieldOf(id);
    if (field !== null) {
      field.dispatchEvent(new WheelEvent('wheel', {deltaY: -100 * notches, bubbles: true,
                                                   cancelable: true}));
    }
  }

  // A list is opened with its button, then an item is clicked: two actions.
  function openList(id) {
    const parts = dom.comboParts(id);
    if (parts !== null && parts.list.hidden) {
      parts.button.dispatchEvent(new MouseEvent('mousedown', {bubbles: true, cancelable: true}));
    }
  }

  function clickItem(id, index) {
    const parts = dom.comboParts(id);
    const item = parts === null ? undefined : parts.list.children[index];
    if (item !== undefined) {
      item.dispatchEvent(new MouseEvent('mousedown', {bubbles: true, cancelable: true}));
    }
  }

  // The mouse goes down on the control (a button takes the focus) and up again: a click.
  function click(id) {
    const el = dom.fieldOf(id);
    if (el === null) return;
    if (el.tagName === 'BUTTON') {
      if (!el.disabled) el.focus();
      el.click();  // a disabled button ignores it, as it ignores the mouse
    } else {
      el.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}));
    }
  }

  // A letter key with modifiers (Ctrl+C); without Ctrl or Alt it types the letter.
  function letter(id, ch, modifiers) {
    const ctrl = (modifiers & 2) !== 0, alt = (modifiers & 4) !== 0;
    if (!ctrl && !alt) {
      type(id, ch);
      return;
    }
    const field = dom.fieldOf(id);
    if (field === null) return;
    field.dispatchEvent(new KeyboardEvent('keydown', {key: ch, shiftKey: (modifiers & 1) !== 0,
                                                      ctrlKey: ctrl, altKey: alt, bubbles: true,
                                                      cancelable: true}));
  }

  // The mouse on a row of a table: a click, or two and the double-click they make.
  function clickRow(id, row, twice) {
    const field = dom.fieldOf(id);
    const tr = field === null || field.tBodies.length === 0 ? undefined : field.tBodies[0].rows[row];
    if (tr === undefined) return;
    const target = tr.cells.length > 0 ? tr.cells[0] : tr;
    const options = {bubbles: true, cancelable: true};
    target.dispatchEvent(new MouseEvent('click', options));
    if (twice) {
      target.dispatchEvent(new MouseEvent('click', options));
      target.dispatchEvent(new MouseEvent('dblclick', options));
    }
  }

  // The left button down at a point of the element (its own pixels), moved there held, and up.
  function dragMouse(id, fromX, fromY, toX, toY) {
    const el = dom.fieldOf(id);
    if (el === null) return;
    const box = el.getBoundingClientRect();
    const target = el.firstElementChild !== null ? el.firstElementChild : el;
    const at = (type, x, y, buttons) => target.dispatchEvent(new PointerEvent(type, {
      clientX: box.left + x, clientY: box.top + y, button: type === 'pointermove' ? -1 : 0, buttons,
      pointerId: 1, pointerType: 'mouse', isPrimary: true, bubbles: true, cancelable: true}));
    at('pointerdown', fromX, fromY, 1);
    const moves = fromX === toX && fromY === toY ? 0 : 4;
    for (let i = 1; i <= moves; i++) {
      at('pointermove', fromX + Math.trunc((toX - fromX) * i / moves),
         fromY + Math.trunc((toY - fromY) * i / moves), 1);
    }
    at('pointerup', toX, toY, 0);
  }

  return {type, key, paste, wheel, openList, clickItem, click, letter, clickRow, dragMouse};
})();
