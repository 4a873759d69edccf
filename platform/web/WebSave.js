// The page's save dialog: the name and type of a file the program has written, asked once it is
// written (a page cannot wait inside a call), then the download; a PNG is drawn from the written
// SVG in a canvas at the figure's own size.
Module['rcfSave'] = (function() {
  'use strict';
  let serial = 0;

  // A file the program has written, offered to the user as a download under its name.
  function offerDownload(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The extension of the offered type (a [label, extension] pair) that the name ends in; "" for
  // none.
  function extensionOf(name, types) {
    const lower = name.toLowerCase();
    const found = types.find((type) => type[1] !== '' && lower.endsWith('.' + type[1]));
    return found === undefined ? '' : found[1];
  }

  // The SVG document drawn into a canvas of its width and height, encoded by the browser.
  function pngFromSvg(bytes, done, failed) {
    const svg = new DOMParser().parseFromString(new TextDecoder().decode(bytes), 'image/svg+xml');
    const root = svg.documentElement;
    const width = Math.round(parseFloat(root.getAttribute('width')));
    const height = Math.round(parseFloat(root.getAttribute('height')));
    if (root.localName !== 'svg' || !(width > 0 && height > 0)) {
      failed();
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
    const image = new Image(width, height);
    image.onload = () => {
      URL.revokeObjectURL(url);
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').drawImage(image, 0, 0, width, height);
      canvas.toBlob((png) => (png === null ? failed() : done(png)), 'image/png');
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      failed();
    };
    image.src = url;
  }

  function field(labelText, control, id) {
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = labelText;
    control.id = id;
    Object.assign(control.style, {minHeight: '24px', boxSizing: 'border-box', font: 'inherit'});
    return [label, control];
  }

  // The types as label U+001F extension, joined by U+001E, the written file's first. The focus
  // goes back to where it was when the dialog closes, whether it saved or not.
  function ask(title, name, bytes, mediaType, joinedTypes) {
    const types = joinedTypes.split('\x1e').map((t) => t.split('\x1f'));
    const back = document.activeElement;
    const n = ++serial;
    const dialog = document.createElement('dialog');
    dialog.className = 'rcf-box rcf-save';
    const heading = document.createElement('h2');
    heading.id = 'rcf-save-caption-' + n;
    heading.textContent = title;
    dialog.setAttribute('aria-labelledby', heading.id);
    const form = document.createElement('form');
    const nameField = document.createElement('input');
    nameField.type = 'text';
    nameField.required = true;
    nameField.spellcheck = false;
    nameField.autocomplete = 'off';
    nameField.value = name;
    const typeList = document.createElement('select');
    for (const type of types) typeList.add(new Option(type[0], type[1]));
    const grid = document.createElement('div');
    Object.assign(grid.style, {display: 'grid', gridTemplateColumns: 'auto 1fr', gap: '6px 8px',
                               alignItems: 'center', margin: '12px 16px', textAlign: 'left'});
    grid.append(...field('Имя файла:', nameField, 'rcf-save-name-' + n),
                ...field('Тип файла:', typeList, 'rcf-save-type-' + n));
    const problem = document.createElement('p');
    problem.setAttribute('role', 'alert');
    problem.hidden = true;
    const save = document.createElement('button');
    save.type = 'submit';
    save.textContent = 'Сохранить';
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.textContent = 'Отмена';
    const buttons = document.createElement('div');
    buttons.append(save, ' ', cancel);
    form.append(grid, problem, buttons);
    dialog.append(heading, form);

    // Another type renames the file's extension, as the desktop's dialogs do.
    typeList.addEventListener('change', () => {
      const old = extensionOf(nameField.value, types);
      if (old !== '') nameField.value = nameField.value.slice(0, -old.length) + typeList.value;
    });
    let open = true, drawing = false;
    const close = () => {
      if (!open) return;
      open = false;
      dialog.close();
      dialog.remove();
      if (back && back.isConnected) back.focus({preventScroll: true});
    };
    cancel.addEventListener('click', close);
    dialog.addEventListener('cancel', (e) => {
      e.preventDefault();
      close();
    });
    // A name that ends in an offered type's extension is of that type; another gets the chosen
    // type's. A folder typed into it goes: the browser decides where downloads go.
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      let chosen = nameField.value.trim().split(/[\\/]/).pop();
      let ext = extensionOf(chosen, types);
      if (ext === '') {
        ext = typeList.value;
        if (ext !== '') chosen += '.' + ext;
      }
      if (chosen === '' || chosen === '.' + ext) return;  // no name before the extension
      if (ext === types[0][1]) {
        offerDownload(chosen, bytes, mediaType);
        close();
        return;
      }
      // Not disabled while drawing: a disabled button would drop the focus out of the dialog.
      if (drawing) return;
      drawing = true;
      problem.hidden = true;
      pngFromSvg(bytes, (png) => {
        drawing = false;
        if (!open) return;  // cancelled meanwhile
        offerDownload(chosen, png, 'image/png');
        close();
      }, () => {
        drawing = false;
        problem.textContent = 'Не удалось нарисовать PNG: сохраните файл как SVG.';
        problem.hidden = false;
      });
    });
    document.body.appendChild(dialog);
    dialog.showModal();
    nameField.focus();
    // The name without its extension is selected, ready to be typed over.
    const ext = extensionOf(name, types);
    nameField.setSelectionRange(0, ext === '' ? name.length : name.length - ext.length - 1);
  }

  return {ask};
})();
