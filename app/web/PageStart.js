// The page's start before the program runs: a browser without WebAssembly, or one that cannot
// compile or start the module, is told so on the page instead of leaving it blank.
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
  Module['onAbort'] = () => say(typeof WebAssembly === 'object' ? Failed : Unsupported);
})();
