#!/usr/bin/env bash
# Runs the benchmark on Mesa's software renderer under Xvfb and writes <build>/bench.json: the frame times against
# the floor at the default window size, then the world's pace on the real clock (world seconds per wall second)
# at that size and at full HD, where a frame costs more than 1/60 s without a graphics card.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${TW_WORLD_SPEED_SECONDS:-30}
cd "$root/$build/game"
out=$root/$build
# The frame times against the floor, and the rooms' ratios, at the picture's full size as before the render scale.
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-bench --render-scale 100 --json "$out/bench.json"
# The real-clock runs choose their scale, as a player's game does.
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-bench --world-speed "$seconds" \
  --json "$out/bench-world-speed.json"
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-bench --world-speed "$seconds" --size 1920 1080 \
  --json "$out/bench-world-speed-1080.json"
# Five starts as a player's game makes them, a step per loop iteration behind the menu, each step timed.
for run in 1 2 3 4 5; do
  SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-bench --startup --json "$out/bench-startup-$run.json" \
    >/dev/null
done
# The longest loop iteration after the menu has shown, from a run of its own through the loading behind the menu,
# a room switch and a play again.
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-autopilot --iterations >"$out/bench-iterations.log" 2>&1
sed -n 's/^iteration-times //p' "$out/bench-iterations.log" >"$out/bench-iterations.json"
python3 - "$out" <<'PY'
import json, statistics, sys
out = sys.argv[1]
bench = json.load(open(f"{out}/bench.json"))
iterations = json.load(open(f"{out}/bench-iterations.json"))
for key in ("max_iteration_ms", "max_iteration_what", "max_iteration_switch_ms", "max_iteration_play_again_ms",
            "max_iteration_play_ms", "max_iteration_play_frame", "max_iteration_menu_ms", "max_iteration_menu_pass"):
    bench[key] = iterations[key]
default = json.load(open(f"{out}/bench-world-speed.json"))
full_hd = json.load(open(f"{out}/bench-world-speed-1080.json"))
bench["world_speed"] = default["world_speed"]
bench["world_speed_1080"] = full_hd["world_speed"]
bench["frame_median_ms_real_clock"] = default["frame_median_ms"]
bench["frame_median_ms_1080"] = full_hd["frame_median_ms"]
# The median frame at full HD with the automatic scale, and the scale it settled on.
bench["frame_ms_1080"] = full_hd["frame_median_ms"]
bench["render_scale_1080"] = full_hd["render_scale"]
bench["render_scale"] = default["render_scale"]
# The time to the menu: the median of the five starts, with each step's median time beside it (the starts run the
# same steps in the same order).
starts = [json.load(open(f"{out}/bench-startup-{run}.json")) for run in range(1, 6)]
bench["startup_menu_s"] = statistics.median(s["startup_menu_s"] for s in starts)
bench["startup_menu_runs_s"] = [s["startup_menu_s"] for s in starts]
bench["startup_loaded_s"] = statistics.median(s["startup_loaded_s"] for s in starts)
steps = [[name, statistics.median(s["steps"][i][1] for s in starts)] for i, (name, *_) in enumerate(starts[0]["steps"])]
bench["startup_steps_ms"] = steps
# The same steps' CPU time (all the process's threads, the renderer's included): steadier on a busy machine.
bench["startup_steps_cpu_ms"] = [[name, statistics.median(s["steps"][i][2] for s in starts)]
                                 for i, (name, *_) in enumerate(starts[0]["steps"])]
longest = max(steps, key=lambda step: step[1])
bench["startup_longest_step"], bench["startup_longest_step_ms"] = longest
json.dump(bench, open(f"{out}/bench.json", "w"), indent=2)
print(f"start menu after {bench['startup_menu_s']:.3f} s (median of five starts), everything loaded after "
      f"{bench['startup_loaded_s']:.3f} s; the longest step: {longest[0]}, {longest[1]:.1f} ms")
for name, ms in steps:
    if ms > 50:
        print(f"  a step over 50 ms: {name}, {ms:.1f} ms")
print(f"world speed: {bench['world_speed']:.3f} at 1200x800, {bench['world_speed_1080']:.3f} at 1920x1080")
print(f"longest loop iteration after the menu: {bench['max_iteration_ms']:.1f} ms ({bench['max_iteration_what']}; "
      f"target 50 ms); room switch {bench['max_iteration_switch_ms']:.1f} ms, "
      f"play again {bench['max_iteration_play_again_ms']:.1f} ms")
print(f"full HD: median frame {bench['frame_ms_1080']:.2f} ms with the picture at {100 * bench['render_scale_1080']:.0f} %")
PY
echo "figures written to $build/bench.json"
