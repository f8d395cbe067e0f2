// The game's page: checks that the browser can draw the game, downloads it with a bar of the bytes that have
// arrived, shows the game's start-up steps, keeps the canvas at the window's size, keeps the game's keys from the
// browser, tells what Escape did, and says in a player's words how the game ended or why it could not run. The game's side of it is in
// src/platform/web: it calls Module.fitCanvas, Module.startUpProgress and Module.gameEnded.
//
// The page downloads the game's files itself, rather than leaving that to Emscripten's loader, so that a failed
// download is told with the server's own answer and every byte counts in one bar. Tests read `tonalwayfarerPage`.
'use strict';
(function () {
  var Files = { script: 'tonalwayfarer.js', wasm: 'tonalwayfarer.wasm', data: 'tonalwayfarer.data',
                rooms: 'rooms.data', roomsScript: 'rooms.js' };
  // The largest drawing buffer, each side: past full HD a software renderer slows down more than the picture gains.
  var MaxDrawnWidth = 1920, MaxDrawnHeight = 1080;
  // The keys the game reads, by the DOM's names: the browser's own uses of them (reload, find, help, scrolling,
  // pressing a focused button) would take them from the game. Until the game tells its bindings (tonalKeys), its
  // default keys (src/platform/Keys.h) and the F keys between them; from then on the keys it reads, so that a
  // rebound key is kept and a key let go of is the browser's again. Escape is never kept: it leaves full screen
  // and the pointer lock first (see guardKey), then ends the game.
  var gameKeys = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'Space', 'Enter', 'NumpadEnter',
                          'KeyW', 'KeyA', 'KeyS', 'KeyD', 'KeyR', 'KeyP', 'KeyG', 'Digit1', 'Digit2']);
  // Lines of the game's error stream kept for the message when it ends on an error.
  var KeptErrorLines = 3;

  var canvas = document.getElementById('canvas');
  var panel = document.getElementById('panel');
  var statusLine = document.getElementById('status');
  var progress = document.getElementById('progress');
  var detail = document.getElementById('detail');
  var message = document.getElementById('message');
  var again = document.getElementById('again');
  var fullscreenButton = document.getElementById('fullscreen');
  var hint = document.getElementById('hint');

  /// What the page shows, for tests and for a curious reader of the console: `state` runs checking,
  /// downloading, starting, playing, and then ended or failed (`failure` then says why).
  var page = window.tonalwayfarerPage = {
    state: 'checking', failure: '', message: '', hint: '', bytes: [0, 0], drawnSize: [0, 0],
    timings: { downloads: 0, runtime: 0, menu: 0, rooms: 0, steps: [], behindMenu: [] }
  };
  var errorLines = [];
  var currentStep = null;

  function seconds(ms) { return Math.round(ms) / 1000; }
  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  function show(state, status) {
    page.state = state;
    panel.hidden = false;
    statusLine.textContent = status;
  }

  function finish(state, status, text, button) {
    show(state, status);
    page.message = text;
    progress.hidden = true;
    detail.textContent = '';
    message.textContent = text;
    message.hidden = !text;
    again.textContent = button;
    again.hidden = false;
    again.focus();
    fullscreenButton.hidden = true;
    hideHint();
    if (typeof touchRoot !== 'undefined') touchRoot.hidden = true;
    if (document.pointerLockElement && document.exitPointerLock) document.exitPointerLock();
    // A game that cannot go on must not keep drawing into a context it lost or stepping a broken world.
    if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
  }

  var FailureHeadings = { download: 'The game could not be loaded.', 'no-webgl2': 'The game cannot run here.' };

  /// The first failure is the one the player is told about; what follows from it is not news.
  function fail(kind, text) {
    if (page.state === 'failed' || page.state === 'ended') return;
    page.failure = kind;
    console.log('Tonalwayfarer page: ' + kind + ': ' + text);
    finish('failed', FailureHeadings[kind] || 'The game stopped.', text, 'Try again');
  }

  again.addEventListener('click', function () { location.reload(); });

  // ---- The canvas follows the window ----

  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round((canvas.clientWidth || window.innerWidth) * ratio);
    var height = Math.round((canvas.clientHeight || window.innerHeight) * ratio);
    var scale = Math.min(1, MaxDrawnWidth / width, MaxDrawnHeight / height);
    width = Math.max(1, Math.floor(width * scale));
    height = Math.max(1, Math.floor(height * scale));
    // Setting a side clears the picture, even to the same value: only a real change is worth that.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    page.drawnSize = [width, height];
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // The browser grants full screen only to a gesture, hence a button; Escape leaves it.
  var root = document.documentElement;
  var requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  var exitFullscreen = document.exitFullscreen || document.webkitExitFullscreen;
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  var leavingByButton = false;
  function showFullscreenState() {
    fullscreenButton.textContent = fullscreenElement() ? 'Leave full screen' : 'Full screen';
    fitCanvas();
    if (fullscreenElement()) hideHint();
    else if (!leavingByButton) escaped(false, true);
    leavingByButton = false;
  }
  if (requestFullscreen && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', function () {
      leavingByButton = !!fullscreenElement();
      var request = leavingByButton ? exitFullscreen.call(document) : requestFullscreen.call(root);
      if (request && request.catch) request.catch(function () {});
      // Keys go on reaching the game, not the button.
      fullscreenButton.blur();
      canvas.focus();
    });
    document.addEventListener('fullscreenchange', showFullscreenState);
    document.addEventListener('webkitfullscreenchange', showFullscreenState);
  }

  // ---- What Escape did ----
  // Escape first gives back what the page had taken, full screen and the pointer, and ends the game only when
  // neither is held: the browser's own rule, which a desktop browser enforces by keeping that key press from the
  // page. What it did shows at once, since a pointer let go changes nothing on the screen (the follow camera never
  // reads it): left silent, an Escape pressed to quit looks as if it did nothing. Ending the game at the first
  // Escape instead was considered, but the browser would still take that key press for itself.
  var HintSeconds = 6;
  var hintTimer = 0;
  // What the hint on show tells of: one Escape can end both, each told by its own event.
  var letGo = { pointer: false, fullscreen: false };

  function hideHint() {
    clearTimeout(hintTimer);
    hint.hidden = true;
    page.hint = '';
    letGo.pointer = letGo.fullscreen = false;
  }

  /// Full screen or the pointer lock ended without the game or the button asking: says so, and what Escape does
  /// next. `pointer`: the pointer lock ended; `fullscreen`: full screen did.
  function escaped(pointer, fullscreen) {
    if (page.state !== 'playing') return;
    letGo.pointer = letGo.pointer || pointer;
    letGo.fullscreen = letGo.fullscreen || fullscreen;
    var what = letGo.pointer && letGo.fullscreen ? 'Full screen left and the mouse let go'
                                                 : letGo.pointer ? 'The mouse let go' : 'Full screen left';
    var back = letGo.pointer ? 'click the picture to look around' : 'the Full screen button goes back';
    page.hint = what + ': ' + back + ', or press Esc again to end the game.';
    hint.textContent = page.hint;
    hint.hidden = false;
    clearTimeout(hintTimer);
    hintTimer = setTimeout(hideHint, HintSeconds * 1000);
  }

  document.addEventListener('pointerlockchange', function () {
    if (document.pointerLockElement) hideHint();
    // A lock the game gave up itself (the follow camera) is no news.
    else if (window.Module && Module.pointerWanted) escaped(true, false);
  });

  // ---- Keys, wheel and context ----

  function guardKey(event) {
    if (page.state !== 'starting' && page.state !== 'playing') return;
    // The browser's shortcuts with a modifier stay the player's.
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.code === 'Escape') {
      var locked = !!document.pointerLockElement, full = !!fullscreenElement();
      // A held Escape does one thing: its repeats would end the game the moment the first had let go.
      if (event.repeat || locked || full) event.stopImmediatePropagation();
      if (event.type !== 'keydown' || event.repeat || (!locked && !full)) return;
      // Where the browser hands the key to the page after all, the page lets go itself, so Escape does the same
      // everywhere.
      if (locked && document.exitPointerLock) document.exitPointerLock();
      if (full) {
        var leaving = exitFullscreen.call(document);
        if (leaving && leaving.catch) leaving.catch(function () {});
      }
      escaped(locked, full);
      return;
    }
    if (gameKeys.has(event.code)) event.preventDefault();
  }
  // Capturing at the window and registered before the game's own listeners, so they run first.
  ['keydown', 'keyup', 'keypress'].forEach(function (type) { window.addEventListener(type, guardKey, true); });
  // The wheel zooms the free camera; over the canvas it must not scroll the page.
  canvas.addEventListener('wheel', function (event) { event.preventDefault(); }, { passive: false });
  canvas.addEventListener('click', function () { canvas.focus(); });

  canvas.addEventListener('webglcontextlost', function () {
    fail('context-lost', 'The graphics stopped working: the browser took the game\'s drawing (WebGL) context away, ' +
         'as it does when the graphics driver restarts or too many pages draw at once. Reload the page to play again.');
  });


  // ---- Touch ----
  // The on-screen controls feed the game's actions like another pad: Module.tonalTouch.take(), once a frame, hands
  // the game what is held and what was struck since the last take (a tap shorter than a frame still counts). A
  // tap on the picture itself starts, plays again, resumes and closes the help. The controls show on a touch
  // screen, hide while the keyboard or a gamepad is used, and come back with the next touch.
  var touchRoot = document.getElementById('touch');
  var turnCover = document.getElementById('turn');
  var StickRadius = 66;  // CSS px: half the stick's width; the knob leans all the way at its edge
  var Buttons = ['jump', 'switch', 'pause', 'help'];
  var touch = {
    present: navigator.maxTouchPoints > 0, away: false, portrait: false, tapped: false, tapAt: [-1, -1],
    stick: [0, 0], stickFinger: null, held: {}, struck: {}, fingers: {}
  };
  var portraitQuery = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;

  function showTouch() {
    touchRoot.hidden = !touch.present || touch.away || (page.state !== 'starting' && page.state !== 'playing');
    touch.portrait = touch.present && !!portraitQuery && portraitQuery.matches && page.state === 'playing';
    turnCover.hidden = !touch.portrait;
    document.body.classList.toggle('touch', touch.present && !touch.away);
  }

  function controlOf(element) {
    while (element && element !== document.body) {
      if (element.dataset && element.dataset.action) return element;
      element = element.parentNode;
    }
    return null;
  }

  function leanStick(control, finger) {
    var box = control.getBoundingClientRect();
    var dx = (finger.clientX - (box.left + box.width / 2)) / StickRadius;
    var dy = (finger.clientY - (box.top + box.height / 2)) / StickRadius;
    var length = Math.sqrt(dx * dx + dy * dy);
    if (length > 1) { dx /= length; dy /= length; }
    touch.stick = [dx, dy];
    var knob = StickRadius * 0.6;
    control.firstElementChild.style.transform = 'translate(' + dx * knob + 'px,' + dy * knob + 'px)';
  }

  function release(id) {
    var action = touch.fingers[id];
    delete touch.fingers[id];
    if (!action) return;
    var control = touchRoot.querySelector('[data-action="' + action + '"]');
    if (action === 'stick') {
      touch.stick = [0, 0];
      control.firstElementChild.style.transform = '';
    } else {
      touch.held[action] = false;
    }
    if (control) control.classList.remove('held');
  }

  /// The game's own surfaces, whose touches the browser must not turn into clicks, scrolling or zoom; the page's
  /// buttons (full screen, play again) keep their clicks.
  function ours(target) {
    return target === canvas || target === document.body || target === document.documentElement ||
           target === turnCover || !!controlOf(target);
  }

  function releaseAll() { Object.keys(touch.fingers).forEach(release); }

  function onTouchStart(event) {
    if (!touch.present || touch.away) {
      touch.present = true;
      touch.away = false;
      showTouch();
    }
    Array.prototype.forEach.call(event.changedTouches, function (finger) {
      var control = controlOf(finger.target);
      if (!control) {
        // The picture itself (or the page around it): a tap, unless it is the full-screen button.
        if (finger.target === canvas || finger.target === document.body || finger.target === turnCover) {
          touch.tapped = true;
          // Where on the picture: the screens with lines to tap (the menu's options, the options screen) ask.
          var box = canvas.getBoundingClientRect();
          touch.tapAt = box.width > 0 && box.height > 0 ?
              [(finger.clientX - box.left) / box.width, (finger.clientY - box.top) / box.height] : [-1, -1];
        }
        return;
      }
      var action = control.dataset.action;
      touch.fingers[finger.identifier] = action;
      control.classList.add('held');
      if (action === 'stick') {
        leanStick(control, finger);
      } else {
        touch.held[action] = true;
        touch.struck[action] = true;
      }
    });
    if (event.cancelable && ours(event.target)) event.preventDefault();
  }

  function onTouchMove(event) {
    Array.prototype.forEach.call(event.changedTouches, function (finger) {
      var action = touch.fingers[finger.identifier];
      if (!action) return;
      var control = touchRoot.querySelector('[data-action="' + action + '"]');
      if (action === 'stick') {
        leanStick(control, finger);
        return;
      }
      // A finger that slides off its button lets it go.
      var box = control.getBoundingClientRect();
      var off = finger.clientX < box.left || finger.clientX > box.right || finger.clientY < box.top ||
                finger.clientY > box.bottom;
      if (off) release(finger.identifier);
    });
    if (event.cancelable) event.preventDefault();
  }

  function onTouchEnd(event) {
    Array.prototype.forEach.call(event.changedTouches, function (finger) { release(finger.identifier); });
    if (event.cancelable && ours(event.target)) event.preventDefault();
  }

  document.addEventListener('touchstart', onTouchStart, { passive: false });
  document.addEventListener('touchmove', onTouchMove, { passive: false });
  document.addEventListener('touchend', onTouchEnd, { passive: false });
  document.addEventListener('touchcancel', function (event) {
    releaseAll();
    if (event.cancelable) event.preventDefault();
  }, { passive: false });
  // No double-tap zoom, pinch or long-press menu over the game, whatever the browser makes of touch-action.
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', function () { if (document.hidden) releaseAll(); });
  // The keyboard, a gamepad or a mouse in use: the controls step aside until the next touch.
  function stepAside() {
    if (!touch.present || touch.away) return;
    touch.away = true;
    releaseAll();
    showTouch();
  }
  window.addEventListener('keydown', stepAside);
  window.addEventListener('gamepadconnected', stepAside);
  // On a touch laptop the mouse too: the controls never stand between it and the picture it clicks.
  window.addEventListener('pointerdown', function (event) { if (event.pointerType === 'mouse') stepAside(); }, true);
  if (portraitQuery) {
    var turned = function () { showTouch(); fitCanvas(); };
    if (portraitQuery.addEventListener) portraitQuery.addEventListener('change', turned);
    else portraitQuery.addListener(turned);
  }
  window.addEventListener('resize', showTouch);

  var touchSeam = {
    take: function () {
      var values = [touch.present && !touch.away ? 1 : 0, touch.stick[0], touch.stick[1]];
      Buttons.forEach(function (action) {
        values.push(touch.held[action] || touch.struck[action] ? 1 : 0);
        touch.struck[action] = false;
      });
      values.push(touch.tapped ? 1 : 0, touch.portrait ? 1 : 0, touch.tapAt[0], touch.tapAt[1]);
      touch.tapped = false;
      return values;
    }
  };
  page.touch = touch;

  /// The game tells the DOM codes of the keys it reads, whenever its bindings change.
  function tonalKeys(codes) {
    gameKeys = new Set(codes);
    page.keptKeys = codes.slice();
  }

  /// The game tells which screen shows; the controls that screen has no use for go.
  function tonalScreen(screen) {
    touchRoot.dataset.screen = screen;
    document.body.dataset.screen = screen;
    page.screen = screen;
    if (screen !== 'play' && screen !== 'help') releaseAll();
  }

  // A page opened for a test (?test in its address) has a seam the tests read; a player's page has none.
  var testSeam = /[?&]test(=|&|$)/.test(location.search) ? { position: [0, 0, 0], notes: 0, worldSteps: 0, stage: 0,
                                                             won: false, winRequested: false, held: false,
                                                             stepsAsked: 0 } : null;
  if (testSeam) {
    page.test = testSeam;
    testSeam.win = function () { testSeam.winRequested = true; };
    // A held world takes only the fixed steps asked for, whatever the page's pace (the game reads them each frame).
    testSeam.hold = function (held) { testSeam.held = held; testSeam.stepsAsked = 0; };
    testSeam.step = function (count) { testSeam.stepsAsked += count; };
  }

  // ---- The game's own end ----

  function crash(what) {
    fail('crash', 'The game stopped on an internal error (' + String(what).slice(0, 200) + '). ' +
         'Reloading the page starts it again.');
  }
  window.addEventListener('error', function (event) {
    if (page.state === 'starting' || page.state === 'playing') crash(event.message || 'an uncaught error');
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (page.state === 'starting' || page.state === 'playing') crash(event.reason || 'an uncaught error');
  });

  var NoWebGL2 = 'This game draws with WebGL 2, which this browser does not offer or has switched off. ' +
                 'A current Firefox, Chrome, Edge or Safari, with hardware acceleration on, runs it.';

  function gameEnded(status) {
    if (status === 0) {
      finish('ended', 'The game has ended.', 'Thanks for playing.', 'Play again');
      return;
    }
    if (!Module.ctx) {
      fail('no-webgl2', NoWebGL2);
      return;
    }
    var words = errorLines.length ? errorLines[errorLines.length - 1] : 'it gave no reason';
    fail('exit', 'The game could not go on: ' + words + ' (status ' + status + ').');
  }

  /// A step behind the menu and its time, as the game measured it.
  function startUpStepTook(what, stepSeconds) {
    page.timings.behindMenu.push([what, Math.round(stepSeconds * 1000) / 1000]);
  }

  function startUpProgress(done, total, next) {
    var now = performance.now();
    if (currentStep) page.timings.steps.push([currentStep.what, seconds(now - currentStep.since)]);
    currentStep = next ? { what: next, since: now } : null;
    progress.hidden = false;
    progress.max = total;
    progress.value = done;
    if (next) {
      statusLine.textContent = next + '…';
      detail.textContent = 'Step ' + (done + 1) + ' of ' + total;
      return;
    }
    // The menu's first picture is drawn in the very next frame.
    page.timings.menu = seconds(now);
    page.state = 'playing';
    panel.hidden = true;
    showTouch();
    canvas.focus();
    console.log('Tonalwayfarer page: start menu after ' + page.timings.menu + ' s (downloads done at ' +
                page.timings.downloads + ' s, the game running at ' + page.timings.runtime + ' s; steps: ' +
                page.timings.steps.map(function (step) { return step[0] + ' ' + step[1] + ' s'; }).join(', ') + ')');
  }

  // ---- Loading ----

  function DownloadError(name, status, text) {
    this.name = name;
    this.status = status;
    this.text = text;
  }

  function downloadFailure(error) {
    if (!(error instanceof DownloadError)) return 'The game could not be downloaded (' + error + '). Please try again.';
    if (error.status === 0) {
      return 'The connection broke off while downloading the game (' + error.name + '). ' +
             'Please check the connection and try again.';
    }
    return 'The game could not be downloaded: the server answered "' + error.status + ' ' + error.text + '" for ' +
           error.name + '. ' + (error.status >= 500 ? 'The server has a problem; please try again in a while.'
                                                    : 'The page is incomplete on this server.');
  }

  var downloads = [];
  function showDownloads() {
    var loaded = 0, total = 0;
    downloads.forEach(function (entry) { loaded += entry.loaded; total += entry.total || entry.loaded; });
    page.bytes = [loaded, total];
    progress.max = total || 1;
    progress.value = loaded;
    detail.textContent = megabytes(loaded) + ' of ' + megabytes(total) + ' MB';
  }

  /// The whole file as an ArrayBuffer, counting its bytes as they arrive.
  function download(name) {
    var entry = { loaded: 0, total: 0 };
    downloads.push(entry);
    // Asked of the server every time (it answers "not modified" cheaply): a cached script of one version with the
    // wasm of another would fail in ways no message could explain.
    return fetch(name, { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) throw new DownloadError(name, response.status, response.statusText || 'error');
      entry.total = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var chunks = [];
      function more() {
        return reader.read().then(function (read) {
          if (read.done) return;
          chunks.push(read.value);
          entry.loaded += read.value.length;
          showDownloads();
          return more();
        });
      }
      return more().then(function () {
        if (entry.total && entry.loaded !== entry.total) throw new DownloadError(name, 0, 'incomplete');
        var whole = new Uint8Array(entry.loaded), at = 0;
        chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.length; });
        return whole.buffer;
      });
    }).catch(function (error) {
      throw error instanceof DownloadError ? error : new DownloadError(name, 0, String(error));
    });
  }

  function hasWebGL2() {
    try {
      var context = window.WebGL2RenderingContext && document.createElement('canvas').getContext('webgl2');
      if (!context) return false;
      var loser = context.getExtension('WEBGL_lose_context');
      if (loser) loser.loseContext();
      return true;
    } catch (error) {
      return false;
    }
  }

  /// The rooms' loader, run once the game is: it puts rooms.data into the file system at once, from the bytes the
  /// page downloaded, and the game's steps go on.
  function addRooms(rooms) {
    rooms.then(function (files) {
      page.timings.rooms = seconds(performance.now());
      var data = files[1];
      var loader = document.createElement('script');
      Module.getPreloadedPackage = function (name) { return name.indexOf(Files.rooms) >= 0 ? data : null; };
      loader.onload = function () { Module.roomsPending = false; };
      loader.onerror = function () { fail('script', 'The game\'s rooms could not be loaded. Please try again.'); };
      loader.src = URL.createObjectURL(new Blob([files[0]], { type: 'text/javascript' }));
      document.body.appendChild(loader);
    }, function (error) {
      fail('download', downloadFailure(error));
    });
  }

  function run(script, wasm, data, rooms) {
    show('starting', 'Starting the game…');
    progress.removeAttribute('value');
    detail.textContent = '';
    window.Module = {
      canvas: canvas,
      wasmBinary: wasm,
      getPreloadedPackage: function () { return data; },
      print: function (text) { console.log(text); },
      printErr: function (text) {
        console.error(text);
        errorLines.push(text);
        if (errorLines.length > KeptErrorLines) errorLines.shift();
      },
      onAbort: crash,
      onRuntimeInitialized: function () {
        page.timings.runtime = seconds(performance.now());
        addRooms(rooms);
      },
      roomsPending: true,
      setStatus: function () {},
      fitCanvas: fitCanvas,
      startUpProgress: startUpProgress,
      startUpStepTook: startUpStepTook,
      gameEnded: gameEnded,
      tonalTouch: touchSeam,
      tonalScreen: tonalScreen,
      tonalKeys: tonalKeys,
      tonalTest: testSeam,
      iterations: 0
    };
    var element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    element.onerror = function () { fail('script', 'The game\'s program could not be started. Please try again.'); };
    document.body.appendChild(element);
  }

  if (!hasWebGL2()) {
    fail('no-webgl2', NoWebGL2);
    return;
  }
  show('downloading', 'Downloading the game…');
  function text(buffer) { return new TextDecoder().decode(buffer); }
  // The rooms' part of the data comes on while the game starts and its menu shows; the game's steps past the menu
  // wait for it (Module.roomsPending).
  var rooms = Promise.all([download(Files.roomsScript).then(text), download(Files.rooms)]);
  // Its failure is told once the game runs (addRooms); until then it is not an unhandled one.
  rooms.catch(function () {});
  Promise.all([download(Files.script).then(text), download(Files.wasm), download(Files.data)])
    .then(function (files) {
      page.timings.downloads = seconds(performance.now());
      run(files[0], files[1], files[2], rooms);
    }, function (error) {
      fail('download', downloadFailure(error));
    });
})();
