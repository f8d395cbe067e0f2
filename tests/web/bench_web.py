#!/usr/bin/python3
"""The browser build against the desktop build on this machine: a benchmark that prints figures, not a test.

Usage: /usr/bin/python3 tests/web/bench_web.py PAGE_DIR GAME_DIR OUT.json [--size W H] [--frames N] [--seconds S]
                                               [--menu-runs K]
PAGE_DIR is what `make web` wrote (BUILD_DIR/web), GAME_DIR the desktop build's game folder with its
tonalwayfarer-autopilot. One run measures, in this order:
  - the game's page (index.html) opened K times (3) in a fresh headless Chromium: from the navigation's start to
    the console line of the start menu (both in epoch milliseconds), the median of the runs; and the files the
    page loaded, each compressed with gzip -9 as a static host serves it;
  - the autopilot's route, its first N frames (900) with the room switch forced halfway, timed with
    --frame-times in the autopilot's page (unpaced: as fast as the page allows) and natively under Xvfb before
    and after it, at the same window size (1200x800): per room the median frame, each charged with its own GL
    work, and a breakdown by phase of every 15th frame; the ratios are taken against the mean of the two native
    plays, since the machine's load may change in between;
  - the route on the real clock for S seconds (20) with --real-time, natively and in the page on the display-
    paced loop a player's page runs: the world's pace (world seconds per wall second) and frames a second;
  - the longest loop iteration after the start menu has shown, from a run of its own (the autopilot's
    --iterations, in the page unpaced and natively): through the loading behind the menu, a room switch forced
    early, the win and play again, each iteration charged with its GL work; what the longest did, and the switch's
    and play again's on their own;
  - memory: the wasm heap, Chromium's JavaScript heap and the peak resident size of the tab's renderer process
    (and of the GPU process, which draws for it), natively the process's peak.
Everything goes to OUT.json and a table is printed. The exit status is 0 once every figure was measured, whatever
the figures are; the targets are printed beside them.
"""
import gzip
import json
import os
import subprocess
import sys
import time

from browser import Browser

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
XVFB_EXEC = os.path.join(ROOT, "scripts", "xvfb-exec.sh")
ROOMS = (("rock", "rock room"), ("classic", "classical room"))
# Targets the figures are printed against.
RATIO_LIMIT, RATIO_WANTED = 3.0, 2.0
TRANSFER_LIMIT = 20 * 1000 * 1000
MENU_LIMIT_S = 1.2
WORLD_SPEED_WANTED = 0.95
# The longest loop iteration after the menu has shown, in the page and natively (ms).
ITERATION_LIMIT_MS, NATIVE_ITERATION_LIMIT_MS = 200.0, 50.0
# The iterations' own run: the loading behind the menu and some 730 frames of play.
ITERATION_RUN_FRAMES = 800
# Bounds of the waits: a frame may take a second or more on a busy machine under SwiftShader.
LOAD_LIMIT_S = 300
# The longest start-up step behind the menu, as the game measured it in the page.
STEP_LIMIT_MS = 200
SECONDS_PER_FRAME_LIMIT = 3.0
MEMORY_SAMPLE_EVERY_S = 5.0
# Performance.memory is rounded and rarely updated without it.
PRECISE_MEMORY = ["--enable-precise-memory-info"]


def console_text(entry):
    """What the page printed, out of a console entry: 'URL LINE:COL "text"', the text quoted as in JSON."""
    message = entry.get("message", "")
    quote = message.find('"')
    if quote < 0:
        return message
    try:
        return json.loads(message[quote:])
    except ValueError:
        return message[quote + 1:].rstrip('"')


def measurement(page, prefix):
    """The JSON of the first console line `prefix {...}`, or None."""
    for entry in page.entries:
        text = console_text(entry)
        if text.startswith(prefix + " {"):
            return json.loads(text[len(prefix) + 1:])
    return None


def process_tree(root_pid):
    """The pids below `root_pid`, from /proc."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(name))
    found, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def peak_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def chromium_peaks(page):
    """The peak resident KiB of the largest renderer process (the tab's; not the browser's own user interface)
    and of the GPU process."""
    peaks = {"renderer": 0, "gpu-process": 0}
    for pid in process_tree(page.driver.service.process.pid):
        try:
            # Chromium rewrites its command line as one string: the flags are matched as words.
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                arguments = f.read().replace(b"\0", b" ").split()
        except OSError:
            continue
        if b"--top-chrome-webui" in arguments:
            continue
        for kind in peaks:
            if ("--type=" + kind).encode() in arguments:
                peaks[kind] = max(peaks[kind], peak_kib(pid))
    return peaks


def open_menu(page_dir):
    """Seconds from the navigation's start to the start menu's line and to the last file's arrival, and the bytes
    of each file the page loaded."""
    with Browser(page_dir) as page:
        page.open("index.html")
        if not page.wait_for(lambda: page.saw("start menu shown"), LOAD_LIMIT_S, "start menu"):
            raise RuntimeError("the game's page showed no start menu:\n" + "\n".join(page.lines[-20:]))
        shown = next(e["timestamp"] for e in page.entries if "start menu shown" in e.get("message", ""))
        navigation_start = page.script("return performance.timing.navigationStart;")
        # Resource timings count from the navigation's start too.
        arrived = page.script("return Math.max(0, ...performance.getEntriesByType('resource')"
                              ".map(function (e) { return e.responseEnd; }));")
        # The steps behind the menu, each with the time the game measured for it, once all have run.
        if not page.wait_for(lambda: page.saw("everything loaded"), LOAD_LIMIT_S, "the end of loading"):
            raise RuntimeError("the game's page never finished loading:\n" + "\n".join(page.lines[-20:]))
        loaded = next(e["timestamp"] for e in page.entries if "everything loaded" in e.get("message", ""))
        steps = page.page("timings")["behindMenu"]
        return ((shown - navigation_start) / 1000.0, arrived / 1000.0, dict(page.sent),
                (loaded - navigation_start) / 1000.0, steps)


def transfer(page_dir, sent):
    files = {}
    for name in sorted(sent):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        files[name] = {"bytes": len(data), "gzip9_bytes": len(gzip.compress(data, 9))}
    return files


def run_page(page_dir, arguments, prefix, limit_s):
    """Plays the autopilot's page with `arguments`; its measurement line's JSON, with the tab's memory."""
    with Browser(page_dir, flags=PRECISE_MEMORY) as page:
        page.open("autopilot.html?" + "&".join(arguments))
        js_heap = [0]
        last_sample = [0.0]

        def done():
            if time.monotonic() - last_sample[0] >= MEMORY_SAMPLE_EVERY_S:
                last_sample[0] = time.monotonic()
                used = page.script("return performance.memory ? performance.memory.usedJSHeapSize : 0;")
                js_heap[0] = max(js_heap[0], used or 0)
            return measurement(page, prefix) is not None or page.saw("the game has ended")

        page.wait_for(done, limit_s, prefix + " line")
        result = measurement(page, prefix)
        if result is None:
            raise RuntimeError("the autopilot's page printed no %s line:\n%s" % (prefix, "\n".join(page.lines[-20:])))
        peaks = chromium_peaks(page)
        result["js_heap_used_peak_bytes"] = js_heap[0]
        result["renderer_peak_kib"] = peaks["renderer"]
        result["gpu_process_peak_kib"] = peaks["gpu-process"]
        return result


def run_native(game_dir, arguments, prefix, limit_s):
    """Runs tonalwayfarer-autopilot under Xvfb with `arguments`; its measurement line's JSON."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    done = subprocess.run([XVFB_EXEC, "./tonalwayfarer-autopilot"] + arguments, cwd=game_dir, env=env,
                          capture_output=True, text=True, timeout=limit_s)
    for line in done.stdout.splitlines():
        if line.startswith(prefix + " {"):
            return json.loads(line[len(prefix) + 1:])
    raise RuntimeError("the native autopilot printed no %s line (status %d):\n%s%s" %
                       (prefix, done.returncode, done.stdout[-2000:], done.stderr[-2000:]))


def ratio(a, b):
    return round(a / b, 3) if b else None


def measure(page_dir, game_dir, size, frames, seconds, menu_runs):
    switch_at = frames // 2
    load_start = os.getloadavg()
    menus, arrivals, loads, step_runs = [], [], [], []
    sent = None
    for _ in range(menu_runs):
        seconds_to_menu, seconds_to_files, files, seconds_to_loaded, steps = open_menu(page_dir)
        menus.append(round(seconds_to_menu, 3))
        arrivals.append(round(seconds_to_files, 3))
        loads.append(round(seconds_to_loaded, 3))
        step_runs.append(steps)
        sent = sent or files
    files = transfer(page_dir, sent)

    size_args = ["--size", str(size[0]), str(size[1])]
    # The ratios compare the same work: the whole picture at the window's size, as before the render scale.
    frame_args = size_args + ["--frame-times", "--frames", str(frames), "--switch-at", str(switch_at),
                              "--render-scale", "100"]
    frame_limit = LOAD_LIMIT_S + frames * SECONDS_PER_FRAME_LIMIT
    # The native play before and after the page's, so that a change of the machine's load during the page's
    # play shows, and the ratios are taken against the mean of the two.
    native_frames = run_native(game_dir, frame_args, "frame-times", frame_limit)
    browser_frames = run_page(page_dir, frame_args, "frame-times", frame_limit)
    native_frames_after = run_native(game_dir, frame_args, "frame-times", frame_limit)
    speed_args = size_args + ["--real-time", str(seconds)]
    native_speed = run_native(game_dir, speed_args, "world-speed", LOAD_LIMIT_S + seconds * 2)
    browser_speed = run_page(page_dir, speed_args + ["--paced"], "world-speed", LOAD_LIMIT_S + seconds * 2)

    iteration_limit = LOAD_LIMIT_S + ITERATION_RUN_FRAMES * SECONDS_PER_FRAME_LIMIT
    browser_iterations = run_page(page_dir, size_args + ["--iterations"], "iteration-times", iteration_limit)
    native_iterations = run_native(game_dir, size_args + ["--iterations"], "iteration-times", iteration_limit)

    figures = {"width": size[0], "height": size[1], "frames": frames, "switch_at": switch_at, "seconds": seconds}
    for key in ("max_iteration_ms", "max_iteration_what", "max_iteration_switch_ms", "max_iteration_play_again_ms",
                "max_iteration_play_ms", "max_iteration_menu_ms"):
        figures[key] = browser_iterations[key]
        figures["native_" + key] = native_iterations[key]
    for key, _ in ROOMS:
        figures["browser_%s_median_ms" % key] = browser_frames[key]["median_ms"]
        native = (native_frames[key]["median_ms"] + native_frames_after[key]["median_ms"]) / 2
        figures["native_%s_median_ms" % key] = round(native, 3)
        figures["native_%s_median_ms_before_after" % key] = [native_frames[key]["median_ms"],
                                                             native_frames_after[key]["median_ms"]]
        figures["%s_ratio" % key] = ratio(browser_frames[key]["median_ms"], native)
    figures["transfer_bytes"] = sum(f["gzip9_bytes"] for f in files.values())
    figures["transfer_files"] = files
    figures["menu_s"] = sorted(menus)[len(menus) // 2]
    figures["menu_runs_s"] = menus
    figures["menu_files_arrived_runs_s"] = arrivals
    figures["loaded_s"] = sorted(loads)[len(loads) // 2]
    figures["loaded_runs_s"] = loads
    # Each step behind the menu, its median time over the runs (every run has the same steps in the same order),
    # and the longest of them.
    steps = [[name, round(1000 * sorted(run[i][1] for run in step_runs)[len(step_runs) // 2], 1)]
             for i, (name, _) in enumerate(step_runs[0])]
    figures["steps_behind_menu_ms"] = steps
    figures["longest_step"], figures["longest_step_ms"] = max(steps, key=lambda step: step[1]) if steps else ["", 0]
    figures["world_speed"] = browser_speed["world_speed"]
    figures["fps"] = browser_speed["fps"]
    # The real-clock run's median frame, with the scale the automatic choice settled on.
    figures["frame_ms"] = browser_speed["period_median_ms"]
    figures["render_scale"] = browser_speed["render_scale"]
    figures["native_frame_ms"] = native_speed["period_median_ms"]
    figures["native_render_scale"] = native_speed["render_scale"]
    figures["native_world_speed"] = native_speed["world_speed"]
    figures["native_fps"] = native_speed["fps"]
    for key, _ in ROOMS:
        period = browser_frames[key]["period_median_ms"]
        figures["browser_%s_unpaced_fps" % key] = round(1000.0 / period, 2) if period else None
    figures["memory"] = {
        "browser_wasm_heap_kib": browser_frames["peak_memory_kib"],
        "browser_js_heap_used_peak_bytes": browser_frames["js_heap_used_peak_bytes"],
        "browser_renderer_peak_kib": browser_frames["renderer_peak_kib"],
        "browser_gpu_process_peak_kib": browser_frames["gpu_process_peak_kib"],
        "native_peak_kib": native_frames["peak_memory_kib"],
    }
    figures["browser_frame_times"] = browser_frames
    figures["native_frame_times"] = native_frames
    figures["native_frame_times_after"] = native_frames_after
    figures["browser_world_speed"] = browser_speed
    figures["native_world_speed_run"] = native_speed
    figures["load_average"] = {"start": [round(x, 2) for x in load_start],
                               "end": [round(x, 2) for x in os.getloadavg()]}
    figures["targets"] = {
        "rock_ratio": figures["rock_ratio"] is not None and figures["rock_ratio"] <= RATIO_LIMIT,
        "classic_ratio": figures["classic_ratio"] is not None and figures["classic_ratio"] <= RATIO_LIMIT,
        "transfer_bytes": figures["transfer_bytes"] <= TRANSFER_LIMIT,
        "menu_s": figures["menu_s"] <= MENU_LIMIT_S,
        "longest_step_ms": figures["longest_step_ms"] <= STEP_LIMIT_MS,
        "world_speed": figures["world_speed"] >= WORLD_SPEED_WANTED,
        "max_iteration_ms": figures["max_iteration_ms"] <= ITERATION_LIMIT_MS,
        "native_max_iteration_ms": figures["native_max_iteration_ms"] <= NATIVE_ITERATION_LIMIT_MS,
    }
    return figures


def verdict(met):
    return "met" if met else "MISSED"


def print_table(f):
    b, n = f["browser_frame_times"], f["native_frame_times"]
    print("\nTonalwayfarer in headless Chromium (WebGL 2 on SwiftShader) against the desktop build (llvmpipe under "
          "Xvfb), %dx%d" % (f["width"], f["height"]))
    print("frames 1 to %d of the autopilot's route, room switch after frame %d; load average %s at the start, "
          "%s at the end" % (f["frames"], f["switch_at"], " ".join("%.2f" % x for x in f["load_average"]["start"]),
                             " ".join("%.2f" % x for x in f["load_average"]["end"])))
    print("\n%-44s %10s %10s %8s   %s" % ("median frame, GL work included (ms)", "browser", "native", "ratio",
                                         "target: ratio <= 3.0, 2.0 wanted"))
    for key, name in ROOMS:
        r = f["%s_ratio" % key]
        print("%-44s %10.2f %10.2f %8s   %s" % (name, b[key]["median_ms"], f["native_%s_median_ms" % key],
                                              "%.2f" % r if r is not None else "-",
                                              verdict(f["targets"]["%s_ratio" % key])))
    print("(native: the mean of a play before the page's, rock/classical %s ms, and one after it, %s ms; the "
          "breakdown below is the one before)" % tuple("/".join("%.2f" % v for v in runs) for runs in
                                   zip(*(f["native_%s_median_ms_before_after" % k] for k, _ in ROOMS))))
    print("%-44s %10.2f %10.2f" % ("rock room p95", b["rock"]["p95_ms"], n["rock"]["p95_ms"]))
    print("%-44s %10.2f %10.2f" % ("classical room p95", b["classic"]["p95_ms"], n["classic"]["p95_ms"]))

    def cell(v):
        return " %9s" % ("%.2f" % v if v is not None else "-")

    for key, name in ROOMS:
        print("\nwhere a frame goes in the %s (ms, medians of every 15th frame, profiled: the GL waited for before"
              " it and after each phase)" % name)
        print("  %-32s %9s %9s %9s %9s %9s" % ("phase", "browser", "browser", "native", "native", "ratio of"))
        print("  %-32s %9s %9s %9s %9s %9s" % ("", "code", "GL", "code", "GL", "the sums"))
        print("  %-32s" % "GL still busy before the frame" + cell(None) + cell(b[key]["before_frame_median_ms"])
              + cell(None) + cell(n[key]["before_frame_median_ms"]))
        for phase in b[key]["phases_median_ms"] or n[key]["phases_median_ms"]:
            total_b = b[key]["phases_median_ms"].get(phase)
            total_n = n[key]["phases_median_ms"].get(phase)
            # Phases that take next to nothing natively give ratios that mean nothing.
            shown = total_b / total_n if total_b is not None and total_n and total_n >= 0.5 else None
            print("  %-32s" % phase + "".join(cell(s[key]["phases_%s_median_ms" % side].get(phase))
                                               for s in (b, n) for side in ("code", "gl")) + cell(shown))
        print("  %-32s" % "sum of the phases (whole)" + cell(b[key]["phases_sum_ms"]) + cell(None)
              + cell(n[key]["phases_sum_ms"]) + cell(None) + cell(ratio(b[key]["phases_sum_ms"],
                                                                          n[key]["phases_sum_ms"])))

    print("\nthe other frames, waited for once at their end (ms, medians)")
    print("  %-40s %9s %9s %9s %9s" % ("", "rock", "", "classical", ""))
    print("  %-40s %9s %9s %9s %9s" % ("", "browser", "native", "browser", "native"))

    def row(label, values):
        print("  %-40s" % label + "".join(cell(v) for v in values))

    row("up to the wait (code and its GL calls)", [s[k]["code_median_ms"] for k, _ in ROOMS for s in (b, n)])
    row("the wait: GL work outstanding", [s[k]["outstanding_median_ms"] for k, _ in ROOMS for s in (b, n)])
    row("the whole frame", [s[k]["median_ms"] for k, _ in ROOMS for s in (b, n)])
    row("start to next start (the loop's period)", [s[k]["period_median_ms"] for k, _ in ROOMS for s in (b, n)])
    row("one wait with the GL idle", [s["idle_wait_ms"] for _ in ROOMS for s in (b, n)])

    bs, ns = f["browser_world_speed"], f["native_world_speed_run"]
    print("\nreal clock, %g s (room switch halfway; browser: the display-paced loop)" % f["seconds"])
    print("  %-40s %10s %10s   %s" % ("", "browser", "native", "target: world speed >= 0.95"))
    print("  %-40s %10.3f %10.3f   %s" % ("world speed (world s per wall s)", bs["world_speed"], ns["world_speed"],
                                        verdict(f["targets"]["world_speed"])))
    print("  %-40s %10.1f %10.1f" % ("frames a second", bs["fps"], ns["fps"]))
    print("  %-40s %10.1f %10.1f" % ("median frame (ms)", f["frame_ms"], f["native_frame_ms"]))
    print("  %-40s %10.0f %10.0f" % ("render scale at the end (%)", 100 * f["render_scale"],
                                     100 * f["native_render_scale"]))
    for key, name in ROOMS:
        print("  %-40s %10.1f %10.1f" % ("  in the " + name, bs[key]["fps"], ns[key]["fps"]))
    print("  %-40s %10.1f %10s" % ("unpaced page, rock room (1000/period)", f["browser_rock_unpaced_fps"] or 0, ""))
    print("  %-40s %10.1f %10s" % ("unpaced page, classical room", f["browser_classic_unpaced_fps"] or 0, ""))

    print("\nlongest loop iteration after the start menu showed (ms; its own run: the loading behind the menu, "
          "a room switch, the win, play again)")
    print("  %-40s %10s %10s" % ("", "browser", "native"))
    print("  %-40s %10.1f %10.1f   target: <= 200 browser %s, <= 50 native %s"
          % ("the longest", f["max_iteration_ms"], f["native_max_iteration_ms"],
             verdict(f["targets"]["max_iteration_ms"]), verdict(f["targets"]["native_max_iteration_ms"])))
    print("  %-40s %10s %10s" % ("  which was", f["max_iteration_what"], f["native_max_iteration_what"]))
    for key, label in (("menu", "a menu pass, loading behind it"), ("switch", "the room switch"),
                       ("play_again", "play again"), ("play", "the longest frame of play")):
        print("  %-40s %10.1f %10.1f" % (label, f["max_iteration_%s_ms" % key], f["native_max_iteration_%s_ms" % key]))

    print("\nthe page: start menu %.2f s after the navigation's start (median of %s; the files arrived by then from "
          "this machine after %s s)   target <= %g s: %s"
          % (f["menu_s"], ", ".join("%.2f" % s for s in f["menu_runs_s"]),
             ", ".join("%.2f" % s for s in f["menu_files_arrived_runs_s"]), MENU_LIMIT_S,
             verdict(f["targets"]["menu_s"])))
    print("everything loaded behind the menu after %.2f s (median of %s); the longest step: %s, %.1f ms   "
          "target <= %d ms: %s" % (f["loaded_s"], ", ".join("%.2f" % s for s in f["loaded_runs_s"]), f["longest_step"],
                                   f["longest_step_ms"], STEP_LIMIT_MS, verdict(f["targets"]["longest_step_ms"])))
    print("transfer, gzip -9 as a static host serves it: %.2f MB   target <= 20 MB: %s"
          % (f["transfer_bytes"] / 1e6, verdict(f["targets"]["transfer_bytes"])))
    for name, sizes in f["transfer_files"].items():
        print("  %-30s %12d bytes, %12d compressed" % (name, sizes["bytes"], sizes["gzip9_bytes"]))
    m = f["memory"]
    print("memory: wasm heap %.1f MB, JavaScript heap used (peak of samples) %.1f MB, the tab's renderer process "
          "peak %.1f MB, Chromium's GPU process peak %.1f MB; native peak resident %.1f MB"
          % (m["browser_wasm_heap_kib"] / 1024, m["browser_js_heap_used_peak_bytes"] / 1048576,
             m["browser_renderer_peak_kib"] / 1024, m["browser_gpu_process_peak_kib"] / 1024,
             m["native_peak_kib"] / 1024))


def main():
    args = sys.argv[1:]
    size, frames, seconds, menu_runs = (1200, 800), 900, 20.0, 3
    positional = []
    i = 0
    while i < len(args):
        if args[i] == "--size" and i + 2 < len(args):
            size = (int(args[i + 1]), int(args[i + 2]))
            i += 3
        elif args[i] in ("--frames", "--seconds", "--menu-runs") and i + 1 < len(args):
            value = float(args[i + 1])
            if args[i] == "--frames":
                frames = int(value)
            elif args[i] == "--seconds":
                seconds = value
            else:
                menu_runs = int(value)
            i += 2
        else:
            positional.append(args[i])
            i += 1
    if len(positional) != 3 or frames < 2 or seconds <= 0 or menu_runs < 1:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, game_dir, out = positional
    try:
        figures = measure(page_dir, game_dir, size, frames, seconds, menu_runs)
    except (RuntimeError, subprocess.TimeoutExpired) as failure:
        print("bench-web: %s" % failure, file=sys.stderr)
        return 1
    with open(out, "w") as f:
        json.dump(figures, f, indent=2)
        f.write("\n")
    print_table(figures)
    print("\nfigures written to %s" % out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
