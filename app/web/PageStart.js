// The page's start before the program runs: the module compiled while it arrives, and a browser
// without WebAssembly, or one that cannot compile or start the module, told so on the page
// instead of leaving it blank.
(function() {
  'use strict';
  const Unsupported = 'Калькулятор не может работать в этом браузере: ему нужен WebAssembly, ' +
                      'а он здесь отключён или не поддерживается. Откройте страницу в ' +
                      'современном браузере или включите WebAssembly в его настройках.';
  const Failed = 'Калькулятор не запустился: браузер не смог загрузить его программу. ' +
                 'Обновите страницу; если не поможет, откройте её в другом браузере.';
  function say(text) {
    const show = () => {
      const app = document.getElementById('rcf-app') || document.body;
      if (app.querySelector('.rcf-failure') !== null) return;
      const note = document.createElement('p');
      note.className = 'rcf-failure';
      note.setAttribute('role', 'alert');
      note.textContent = text;
      app.replaceChildren(note);
    };
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', show);
    } else {
      show();
    }
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say(Unsupported);
  }
  // Served over http the page can be installed and works offline; opened from disk it needs
  // neither (and a browser would refuse the manifest there).
  if (location.protocol === 'http:' || location.protocol === 'https:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'rcfilter.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn(e));
    }
  }
  Module['rcfShowWhole'] = true;
  Module['onAbort'] = () => say(typeof WebAssembly === 'object' ? Failed : Unsupported);

  // Over http the module is compiled while it streams in. A page opened from disk may fetch
  // nothing from file:, so there the module comes inside a script (rcfilter-wasm.js, base64).
  // Either is asked for at once, to arrive while the rest of this script runs.
  const source = location.protocol !== 'file:' ? fetch('rcfilter.wasm') : new Promise((done, fail) => {
    const script = document.createElement('script');
    script.src = 'rcfilter-wasm.js';
    script.onload = () => done(new Response(Uint8Array.fromBase64 ?
        Uint8Array.fromBase64(self.rcfWasm) : Uint8Array.from(atob(self.rcfWasm), (c) => c.charCodeAt(0)),
        {headers: {'Content-Type': 'application/wasm'}}));
    script.onerror = () => fail(new Error('rcfilter-wasm.js was not loaded'));
    document.head.appendChild(script);
  });
  function compile(response, imports) {
    // A host that serves the module under another media type gets it compiled once it is in.
    return WebAssembly.instantiateStreaming(response.clone(), imports)
        .catch(() => response.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports)));
  }
  Module['instantiateWasm'] = (imports, receive) => {
    source.then((response) => compile(response, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => {
          say(Failed);
          console.error(e);
        });
    return {};
  };
})();
