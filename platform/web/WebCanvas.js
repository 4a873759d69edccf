// The page's side of the canvas control: the program's picture as inline SVG, with a text
// alternative for screen readers, and the keys and pointer moves on it sent back to the program.
Module['rcfCanvas'] = (function() {
  'use strict';
  const dom = () => Module['rcfDom'];

  // A picture as inline SVG, made by the program from its own picture.
  function create(id, windowId) {
    const {EventKey, EventPointer, KeyHome, KeyEnd} = dom().codes;
    const keys = {ArrowLeft: 10, ArrowRight: 11, Home: KeyHome, End: KeyEnd};
    const win = dom().node(windowId);
    const el = document.createElement('div');
    el.className = 'rcf-control rcf-canvas';
    el.setAttribute('role', 'img');
    el.tabIndex = -1;  // reached by the window's own Tab navigation only
    el.hidden = true;
    const told = document.createElement('p');
    told.id = 'rcf-told-' + id;
    told.className = 'rcf-sr';
    told.hidden = true;
    el.setAttribute('aria-describedby', told.id);
    // Its keys, and the left button pressed or dragged on it, at the picture's point under the
    // pointer (the picture's own pixels, sent in hundredths).
    el.addEventListener('keydown', (e) => {
      const code = keys[e.key];
      if (code === undefined || e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return;
      e.preventDefault();
      dom().send(id, EventKey, '', code, 0);
    });
    const point = (e) => {
      const svg = el.firstElementChild;
      const matrix = svg !== null && svg.getScreenCTM !== undefined ? svg.getScreenCTM() : null;
      if (matrix === null) return;
      const at = new DOMPoint(e.clientX, e.clientY).matrixTransform(matrix.inverse());
      dom().send(id, EventPointer, '', Math.round(at.x * 100), Math.round(at.y * 100));
    };
    el.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      el.focus();
      if (el.setPointerCapture !== undefined && e.pointerId !== undefined) {
        try {
          el.setPointerCapture(e.pointerId);
        } catch (ignored) {
          // A synthetic pointer has no capture to take; the moves still come to the element.
        }
      }
      el.rcfDragging = true;
      point(e);
    });
    el.addEventListener('pointermove', (e) => {
      if (el.rcfDragging === true && (e.buttons & 1) !== 0) point(e);
    });
    for (const end of ['pointerup', 'pointercancel']) {
      el.addEventListener(end, () => { el.rcfDragging = false; });
    }
    // A finger drawn across the plot moves the cursor; drawn up or down it still scrolls the page.
    el.style.touchAction = 'pan-y';
    dom().watchFocus(id, el);
    win.client.insertBefore(el, win.status);
    win.client.insertBefore(told, win.status);
    dom().adopt(id, {kind: 'canvas', el, told});
  }

  // The document is the one a saved plot holds, byte for byte: parsed as SVG (not as HTML, which
  // would drop its prolog) and kept beside the element so that the two can be compared.
  function setSvg(id, markup) {
    const entry = dom().node(id);
    if (entry === undefined) return;
    const parsed = new DOMParser().parseFromString(markup, 'image/svg+xml');
    entry.el.rcfSource = markup;
    const svg = document.importNode(parsed.documentElement, true);
    // Scaled to fit the element and centred, as every backend's canvas shows its picture, whatever
    // the page's style sheet says.
    Object.assign(svg.style, {display: 'block', width: '100%', height: '100%'});
    entry.el.replaceChildren(svg);
    // Read instead of seen: the picture's titles and marked points, without the axes' scale
    // marks (numbers with at most a short unit).
    entry.told.textContent = [...entry.el.querySelectorAll('text')].map((t) => t.textContent)
        .filter((t) => /:|\p{L}{4}/u.test(t)).join('. ');
  }

  return {create, setSvg};
})();
