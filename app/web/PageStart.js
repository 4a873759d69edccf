// The page's start before the program runs: the calculator's module compiled while it arrives,
// the design tools' once the first results show; a browser without WebAssembly, or one that
// cannot compile or start the module, told so on the page instead of leaving it blank.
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
  // A command the design tools could not be loaded for: said above the calculator, which goes on
  // working, until they are in.
  const ToolsFailed = 'Команда не выполнена: браузер не смог загрузить инструменты калькулятора ' +
                      '(графики, подбор номиналов). Проверьте соединение и повторите команду.';
  function notice(text) {
    const app = document.getElementById('rcf-app') || document.body;
    let note = app.querySelector('.rcf-notice');
    if (note === null) {
      note = document.createElement('p');
      note.className = 'rcf-failure rcf-notice';
      note.setAttribute('role', 'alert');
      app.prepend(note);
    }
    note.textContent = text;
  }
  // The page's own loader (index.html) compiles the modules; the calculator's it began on before
  // this script arrived.
  const loader = self.rcfLoader;
  // Served over http the page can be installed and works offline; opened from disk it needs
  // neither (and a browser would refuse the manifest there). The offline worker, which fetches
  // every file of the page, starts once the first results show.
  const served = loader !== undefined && loader.served;
  if (served) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'rcfilter.webmanifest';
    document.head.appendChild(manifest);
  }
  Module['rcfShowWhole'] = true;
  // main is called from here, not by the runtime: its call ends in exit(), which throws to unwind
  // the stack, and the page's first exception costs 1.5-2 ms (9 ms at 4x CPU slowdown). The page
  // goes on running after main returns, so nothing is lost by not exiting.
  Module['noInitialRun'] = true;
  Module['onRuntimeInitialized'] = () => Module['_main'](0, 0);
  Module['onAbort'] = () => say(typeof WebAssembly === 'object' ? Failed : Unsupported);

  const calculator = loader ? loader.calculator
                            : Promise.reject(new Error('the page\'s loader did not run'));
  let exports = null;
  Module['instantiateWasm'] = (imports, receive) => {
    // The design tools' functions start as stand-ins that their module replaces; the page asks
    // for that module before anything can call them, so a stand-in called is a fault.
    imports['placeholder'] = new Proxy({}, {get: (_, slot) => () => {
      throw new Error('a design tool was called before its module was loaded (' + slot + ')');
    }});
    calculator.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => {
      exports = instance.exports;
      receive(instance);
    }).catch((e) => {
      say(Failed);
      console.error(e);
    });
    return {};
  };

  // The design tools: asked for once the first results have been painted, and awaited by a
  // command of the menu that comes before they are in; with them, in a script of its own from
  // disk and over http alike, the DOM side of their windows (the table, the save dialog). A failed
  // load is tried again by the next command, each part that failed.
  let tools = null, toolsIn = false, toolsModule = null, toolsScript = null;
  const again = (part, forget) => part.catch((e) => {
    forget();
    throw e;
  });
  function loadTools() {
    if (tools === null) {
      if (toolsModule === null) {
        toolsModule = again(
            loader.compile('rcfilter-tools.wasm', 'rcfilter-tools-wasm.js', 'rcfToolsWasm')
                .then((module) => WebAssembly.instantiate(module, {'primary': exports})),
            () => (toolsModule = null));
      }
      if (toolsScript === null) {
        toolsScript = again(loader.script('rcfilter-tools.js'), () => (toolsScript = null));
      }
      tools = Promise.all([toolsModule, toolsScript])
          .then(() => {
            toolsIn = true;
            for (const note of document.querySelectorAll('.rcf-notice')) note.remove();
          })
          .catch((e) => {
            tools = null;
            throw e;
          });
    }
    return tools;
  }
  Module['rcfBeforeCommand'] = () => (toolsIn ? null : loadTools().catch((e) => {
    notice(ToolsFailed);
    throw e;
  }));
  Module['rcfShown'] = () => requestAnimationFrame(() => setTimeout(() => {
    loadTools().catch((e) => console.warn('the design tools were not loaded:', e));
    if (served && 'serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn(e));
    }
  }));
})();
