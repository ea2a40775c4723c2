// The page around the game's module: it checks that the browser can run the game, shows the
// loading bar, unlocks sound at the first touch, hands the browser's safe-area insets to the
// game, registers the service worker that makes the game work offline, then loads quorvane.js.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var statusLine = document.getElementById('loading-status');
  var message = document.getElementById('message');

  function fail(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // What the game needs of the browser, said plainly instead of a blank page.
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Quorvane needs a browser with WebAssembly. Please update your browser, or open this page in another one.');
    return;
  }
  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('Quorvane needs WebGL 2 for its pictures, and this browser or device does not offer it. ' +
         'Please update your browser, turn on hardware acceleration, or open this page in another one.');
    return;
  }
  var lose = probe.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();

  // Browsers keep sound locked until the player touches the page: every audio context made is
  // remembered and resumed at the first touch, click or key.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Wrapped = function (options) {
      var ctx = new Original(options);
      contexts.push(ctx);
      return ctx;
    };
    Wrapped.prototype = Original.prototype;
    window[name] = Wrapped;
  });
  function unlockSound() {
    contexts.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, {capture: true, passive: true});
  });
  // A hidden tab plays nothing (the game also pauses its round then).
  document.addEventListener('visibilitychange', function () {
    contexts.forEach(function (ctx) {
      if (document.hidden && ctx.state === 'running') ctx.suspend();
      else if (!document.hidden && ctx.state === 'suspended') ctx.resume();
    });
  });

  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics were lost (the device ran short of memory). Reload the page to play on; your progress is kept.');
  });

  // The browser's safe-area insets (notch, rounded corners, gesture bar) in canvas pixels.
  var safeArea = document.getElementById('safe-area');
  function sendSafeArea() {
    if (!Module.calledRun) return;
    var s = getComputedStyle(safeArea);
    var ratio = window.devicePixelRatio || 1;
    var px = function (v) { return (parseFloat(v) || 0) * ratio; };
    Module.ccall('quorvane_safe_area', null, ['number', 'number', 'number', 'number'],
                 [px(s.paddingLeft), px(s.paddingBottom), px(s.paddingRight), px(s.paddingTop)]);
  }
  window.addEventListener('resize', sendSafeArea);
  window.addEventListener('orientationchange', sendSafeArea);
  // The insets can change without a resize (a rotation's second step, a bar that hides): the
  // probe's padding is the insets, so its size follows them.
  if (window.ResizeObserver) new ResizeObserver(sendSafeArea).observe(safeArea, {box: 'border-box'});

  var started = performance.now();
  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    // The game's log: its errors are errors on the console, the rest is information.
    printErr: function (text) {
      if (text.indexOf('[error] ') >= 0) console.error(text);
      else console.info(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '').replace('data', 'the game') + '…';
    },
    monitorRunDependencies: function (left) {
      if (left === 0) statusLine.textContent = 'Starting…';
    },
    // Told by the game: 'started' once the first frame is drawn, 'failed' when it cannot run.
    quorvaneNotice: function (what, text) {
      if (what === 'started') {
        loading.hidden = true;
        window.quorvaneStartedAfter = performance.now() - started;
        window.quorvaneFirstFrameAt = performance.now(); // since the navigation started
        sendSafeArea();
        canvas.focus();
      } else if (what === 'failed') {
        fail('Quorvane could not start: ' + text);
      }
    },
    onAbort: function (what) { fail('Quorvane stopped: ' + what + '. Reload the page to play on; your progress is kept.'); },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('Offline play is not available: ' + e); });
  }

  var script = document.createElement('script');
  script.src = 'quorvane.js';
  script.async = true;
  script.onerror = function () { fail('The game could not be loaded. Check the connection and reload the page.'); };
  document.body.appendChild(script);
})();
