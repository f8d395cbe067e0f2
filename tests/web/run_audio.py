#!/usr/bin/python3
"""Sound in the browser: silent at the start menu, the room's music audible from the Enter that starts the play.

Usage: /usr/bin/python3 tests/web/run_audio.py PAGE_DIR SHOT.png [--expect-fail]
Chromium runs with the default rule of browsers that a page's audio waits for the user's first gesture. SDL2
plays through a Web Audio context that starts suspended; src/platform/web/page/sdl2-audio-resume.js resumes it at the
first key, click or touch. The page's sound output is tapped (an AnalyserNode on SDL2's output node, read by the
page every few milliseconds). The run passes when, at the start menu, the context waits for a gesture and
nothing sounds; Enter, the first gesture, starts the play, the context runs and the first room's music (an MP3
decoded by the page's SDL2_mixer) is heard; and nothing on the console is an error (a sound that cannot be
loaded is one). SHOT.png is the play picture.
"""
import sys

from browser import MENU_LIMIT_S, Browser, Keys, main_of

# Reads of the output listened to, at the menu and in play: four seconds of them at one read every 20 ms, and as
# many on a busy machine whose timers fire late.
LISTEN_READS = 200
LISTEN_LIMIT_S = 120
# Peak sample value heard as sound: the music peaks near 0.5, silence is exactly 0.
AUDIBLE = 0.02

# Taps SDL2's output node and keeps the loudest sample and the number of reads that heard anything, from now on.
TAP = """
var sdl = Module['SDL2'];
if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return 'no SDL2 audio output';
var context = sdl.audioContext;
var tap = context.createAnalyser();
tap.fftSize = 2048;
sdl.audio.scriptProcessorNode.connect(tap);
var samples = new Float32Array(tap.fftSize);
window.heard = {peak: 0, loudReads: 0, reads: 0};
window.listen = function () {
  window.heard = {peak: 0, loudReads: 0, reads: 0};
};
setInterval(function () {
  tap.getFloatTimeDomainData(samples);
  var peak = 0;
  for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
  window.heard.reads += 1;
  window.heard.peak = Math.max(window.heard.peak, peak);
  if (peak > %f) window.heard.loudReads += 1;
}, 20);
return context.state;
""" % AUDIBLE


def run(page_dir, shot):
    with Browser(page_dir, sound_needs_gesture=True) as page:
        def listened(where):
            return page.wait_for(lambda: page.script("return window.heard.reads;") >= LISTEN_READS, LISTEN_LIMIT_S,
                                 "%d reads of the sound %s" % (LISTEN_READS, where))

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        state = page.script(TAP)
        page.lines.append("check: the audio context at the start menu is %s" % state)
        if state != "suspended":
            page.lines.append("the page's audio did not wait for a gesture (or has no SDL2 output)")
            return False, page.lines
        if not listened("at the menu"):
            return False, page.lines
        menu = page.script("return window.heard;")
        page.lines.append("check: at the menu, peak %.3f in %d reads" % (menu["peak"], menu["reads"]))

        # Focus without a click: the key must be the gesture that lets the sound out.
        page.script("Module.canvas.focus();")
        page.press(Keys.ENTER, 0.5)
        if not page.frames_on(5, "frames of play"):
            return False, page.lines
        page.script("window.listen();")
        if not listened("in play"):
            return False, page.lines
        play = page.script("return window.heard;")
        state = page.script("return Module.SDL2.audioContext.state;")
        page.lines.append("check: after Enter the audio context is %s; peak %.3f, %d of %d reads audible"
                          % (state, play["peak"], play["loudReads"], play["reads"]))
        with open(shot, "wb") as out:
            out.write(page.canvas_png())
        if not page.settle():
            return False, page.lines

        passed = True
        if menu["peak"] > 0.0:
            page.lines.append("the start menu is not silent")
            passed = False
        if state != "running":
            page.lines.append("Enter did not let the sound out")
            passed = False
        if play["peak"] < AUDIBLE or play["loudReads"] < 5:
            page.lines.append("no music in play")
            passed = False
        return passed, page.lines


if __name__ == "__main__":
    sys.exit(main_of("audio", run, __doc__))
