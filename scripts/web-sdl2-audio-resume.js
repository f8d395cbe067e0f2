// Linked with --pre-js into every page that uses SDL2's audio. SDL2 2.26 calls autoResumeAudioContext, a
// helper that Emscripten 3.1.6 does not have yet (the page dies with a ReferenceError when audio opens).
// Browsers start an AudioContext suspended until the user interacts with the page, so the stand-in resumes
// it on the first key, click or touch, as the later Emscripten helper does.
if (typeof autoResumeAudioContext === 'undefined') {
  var autoResumeAudioContext = function (ctx) {
    ['keydown', 'mousedown', 'touchstart'].forEach(function (event) {
      document.addEventListener(event, function () {
        if (ctx.state === 'suspended') ctx.resume();
      }, { once: true });
    });
  };
}
