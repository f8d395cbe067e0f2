// Linked with --pre-js into every page that uses SDL2's audio. SDL2 2.26 calls autoResumeAudioContext, a
// helper that Emscripten 3.1.6 does not have yet (the page dies with a ReferenceError when audio opens).
// Browsers start an AudioContext suspended until the user interacts with the page, so the stand-in resumes
// it at a key, click or touch, as the later Emscripten helper does. It keeps listening until the context
// runs: a key the browser does not count as a gesture (Escape, a lone Shift) leaves it suspended, and the
// next one must still let the sound out. tests/web/run_audio.py checks it with the game's start-menu Enter.
if (typeof autoResumeAudioContext === 'undefined') {
  var autoResumeAudioContext = function (ctx) {
    // A touch counts as the player's gesture when the finger lifts (touchend), not when it lands.
    var events = ['keydown', 'mousedown', 'touchstart', 'touchend'];
    var resume = function () {
      if (ctx.state !== 'suspended') return;
      var resumed = ctx.resume();
      if (resumed && resumed.catch) resumed.catch(function () {});
    };
    var stopListening = function () {
      if (ctx.state === 'suspended') return;
      events.forEach(function (event) { document.removeEventListener(event, resume, true); });
      ctx.removeEventListener('statechange', stopListening);
    };
    if (ctx.state !== 'suspended') return;
    events.forEach(function (event) { document.addEventListener(event, resume, true); });
    ctx.addEventListener('statechange', stopListening);
  };
}
