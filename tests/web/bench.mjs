// The browser frame-rate benchmark (scripts/bench-web.sh runs it): plays a
// level in headless Chromium on the browser test's phone-sized touch screen
// and counts animation frames and game steps over a window in which nothing
// else talks to the page. A benchmark, not a test: the figures depend on the
// machine and its load, and nothing here passes or fails.
//
// With --shots DIR it first takes the level's picture at a few steps of the
// same input (the game stops there and shows that step), for a change meant
// to keep the look: --compare DIR then counts the pixels that differ from
// the shots of an earlier build.
//
// Usage: node bench.mjs SITE_FOLDER [--runs N] [--level N] [--seconds S] [--json FILE]
//                       [--shots DIR [--compare DIR]]
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { startServer } from "../../web/serve.mjs";
import { PHONE, sleep, startBrowser, waitInPage } from "./browser.mjs";
import { decodePng } from "./png.mjs";

// The window opens once the level has played this many steps: its fade is
// over and the hero is on the move (frames of the scripted input).
const WARM_UP_STEPS = 240;
const RUN_FROM_STEP = 60;          // right is held from here on
const JUMP_EVERY_STEPS = 45;
const JUMP_HOLD_STEPS = 12;
const SCRIPT_STEPS = 60 * 600;     // ten minutes of input: longer than any window
const LONG_FRAME_MS = 20;          // longer than a 60 Hz frame with room to spare
const SHOT_STEPS = [250, 400, 900, 1500];

function parseArguments(argv) {
  const options = { runs: 3, level: 1, seconds: 10, json: null, site: null, shots: null, compare: null };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case "--runs": options.runs = Number(value()); break;
      case "--level": options.level = Number(value()); break;
      case "--seconds": options.seconds = Number(value()); break;
      case "--json": options.json = value(); break;
      case "--shots": options.shots = value(); break;
      case "--compare": options.compare = value(); break;
      default:
        if (argv[i].startsWith("-") || options.site) throw new Error(`unknown argument '${argv[i]}'`);
        options.site = argv[i];
    }
  }
  if (!options.site) throw new Error("no site folder given");
  if (options.compare && !options.shots) throw new Error("--compare needs --shots");
  for (const name of ["runs", "level", "seconds"]) {
    if (!Number.isFinite(options[name]) || options[name] < (name === "level" ? 0 : 1)) {
      throw new Error(`--${name} needs a positive number`);
    }
  }
  return options;
}

// One finger holds the right arrow, a second taps jump now and then, on the
// touch buttons as a phone shows them (design points, y up, at the
// viewport's shape): the screen scrolls and the hero moves through the level.
const RIGHT_BUTTON = { finger: 1, x: 253, y: 112 };
const JUMP_BUTTON = { finger: 2, x: 1087, y: 135 };

function inputScript() {
  const touch = (at, what, b) => `${at} touch ${what} ${b.finger} ${b.x} ${b.y}`;
  const lines = [touch(RUN_FROM_STEP, "down", RIGHT_BUTTON)];
  for (let at = RUN_FROM_STEP + JUMP_EVERY_STEPS; at < SCRIPT_STEPS; at += JUMP_EVERY_STEPS) {
    lines.push(touch(at, "down", JUMP_BUTTON), touch(at + JUMP_HOLD_STEPS, "up", JUMP_BUTTON));
  }
  return lines.join("\n") + "\n";
}

// In the page, without a look from outside until it ends: every animation
// frame's time, the game's steps and its draw statistics over the window.
function measureWindow(page, seconds) {
  return page.evaluate((windowMs) => new Promise((done) => {
    const times = [];
    const steps0 = window.quarnFrames.steps;
    const work0 = window.quarnFrames.workMs;
    const frames0 = window.quarnFrames.animationFrames;
    // An older page may have no draw statistics.
    const totals = () => (window.quarnDrawTotals ? window.quarnDrawTotals() : {});
    const draws0 = totals();
    const tick = (now) => {
      times.push(now);
      if (now - times[0] < windowMs) {
        requestAnimationFrame(tick);
        return;
      }
      const gameFrames = window.quarnFrames.animationFrames - frames0;
      done({ times, steps: window.quarnFrames.steps - steps0, gameFrames,
             workMs: window.quarnFrames.workMs - work0, draws0, draws1: totals() });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

// ---- the processor time Chromium's processes take (Linux /proc) ----

const CLOCK_TICKS_PER_SECOND = 100;  // USER_HZ, the unit of /proc/PID/stat's times

function readProcesses() {
  const processes = [];
  for (const name of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      // The command's name is in parentheses and may hold spaces.
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const command = readFileSync(`/proc/${name}/cmdline`, "utf8");
      processes.push({ pid: Number(name), parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
                       kind: /--type=gpu-process/.test(command) ? "gpu" : /--type=renderer/.test(command) ? "page" : "other" });
    } catch {
      // it ended meanwhile
    }
  }
  return processes;
}

/** Processor ticks so far of the browser's processes, by kind (gpu, page, other). */
function browserTicks(rootPid) {
  const processes = readProcesses();
  const inTree = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of processes) {
      if (!inTree.has(p.pid) && inTree.has(p.parent)) {
        inTree.add(p.pid);
        grew = true;
      }
    }
  }
  const ticks = { gpu: 0, page: 0, other: 0 };
  for (const p of processes) if (inTree.has(p.pid)) ticks[p.kind] += p.ticks;
  return ticks;
}

const median = (values) => quantile(values, 0.5);

function quantile(values, q) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at), high = Math.ceil(at);
  return sorted[low] + (sorted[high] - sorted[low]) * (at - low);
}

function summarise(window, ticks0, ticks1, loadBefore, loadAfter) {
  const seconds = (window.times[window.times.length - 1] - window.times[0]) / 1000;
  const intervals = window.times.slice(1).map((t, i) => t - window.times[i]);
  const drawn = Math.max(1, window.draws1.frames - window.draws0.frames);
  const msPerFrame = (kind) => (ticks1[kind] - ticks0[kind]) * (1000 / CLOCK_TICKS_PER_SECOND) / intervals.length;
  return {
    framesPerSecond: intervals.length / seconds,
    stepsPerSecond: window.steps / seconds,
    intervalMedianMs: median(intervals),
    interval95Ms: quantile(intervals, 0.95),
    intervalLongestMs: Math.max(...intervals),
    framesOver20Ms: intervals.filter((ms) => ms > LONG_FRAME_MS).length,
    workMsPerFrame: window.workMs / Math.max(1, window.gameFrames),
    gpuMsPerFrame: msPerFrame("gpu"),
    pageMsPerFrame: msPerFrame("page"),
    otherMsPerFrame: msPerFrame("other"),
    blendedScreensPerFrame: (window.draws1.blendedScreens - window.draws0.blendedScreens) / drawn,
    drawCallsPerFrame: (window.draws1.drawCalls - window.draws0.drawCalls) / drawn,
    // Rows the occluding renderer left out (engine/occluding_renderer.h).
    sparedScreensPerFrame: (window.draws1.sparedScreens - window.draws0.sparedScreens) / drawn,
    load: (loadBefore + loadAfter) / 2,
  };
}

// A page of its own browser context (its own storage: a fresh game), in
// the level with the scripted input.
async function openLevel(context, url, level, args) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument((launch) => {
    window.quarnLaunch = launch;
  }, { args: ["--mute", ...args], inputScript: inputScript() });
  await page.goto(`${url}?level=${level}`);
  return page;
}

// The picture at each of SHOT_STEPS: the game stops at that step and its
// page says it has ended, which the shot leaves out.
async function takeShots(browser, url, options) {
  mkdirSync(options.shots, { recursive: true });
  const names = [];
  for (const steps of SHOT_STEPS) {
    const context = await browser.createBrowserContext();
    try {
      const page = await openLevel(context, url, options.level, ["--frames", String(steps)]);
      await waitInPage(page, () => !document.getElementById("problem").hidden, null, "the game to stop", 60000);
      await page.evaluate(() => { document.getElementById("problem").hidden = true; });
      await sleep(200);
      const name = `level-${options.level}-step-${steps}.png`;
      await page.screenshot({ path: join(options.shots, name) });
      names.push(name);
    } finally {
      await context.close();
    }
  }
  return names;
}

function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { differing: a.width * a.height, largest: 255 };
  let differing = 0, largest = 0;
  for (let i = 0; i < a.width * a.height; i++) {
    let worst = 0;
    for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]));
    if (worst > 0) differing += 1;
    largest = Math.max(largest, worst);
  }
  return { differing, largest };
}

function compareShots(names, options) {
  for (const name of names) {
    const earlier = join(options.compare, name);
    if (!existsSync(earlier)) {
      console.log(`${name}: no earlier shot in ${options.compare}`);
      continue;
    }
    const { differing, largest } = comparePictures(decodePng(readFileSync(join(options.shots, name))),
                                                   decodePng(readFileSync(earlier)));
    console.log(`${name}: ${differing === 0 ? "the same pixels" : `${differing} pixels differ, by up to ${largest}`}`);
  }
}

async function oneRun(browser, url, options) {
  const rootPid = browser.process().pid;
  const context = await browser.createBrowserContext();
  try {
    const page = await openLevel(context, url, options.level, []);
    await waitInPage(page, (steps) => {
      const s = window.quarnState && window.quarnState();
      return s && s.screen === "game" && s.frames >= steps ? s : null;
    }, WARM_UP_STEPS, "the level to be under way", 60000);
    const loadBefore = loadavg()[0];
    const ticks0 = browserTicks(rootPid);
    const window = await measureWindow(page, options.seconds);
    const run = summarise(window, ticks0, browserTicks(rootPid), loadBefore, loadavg()[0]);
    run.canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width}x${c.height}`;
    });
    await page.close();
    return run;
  } finally {
    await context.close();
  }
}

const COLUMNS = [
  ["frames/s", "framesPerSecond", 2], ["steps/s", "stepsPerSecond", 2], ["median ms", "intervalMedianMs", 2],
  ["p95 ms", "interval95Ms", 2], ["longest ms", "intervalLongestMs", 1], [">20ms", "framesOver20Ms", 0],
  ["work ms", "workMsPerFrame", 2], ["gpu ms", "gpuMsPerFrame", 2], ["page ms", "pageMsPerFrame", 2],
  ["rest ms", "otherMsPerFrame", 2], ["blended", "blendedScreensPerFrame", 2], ["calls", "drawCallsPerFrame", 1],
  ["spared", "sparedScreensPerFrame", 2],
  ["load", "load", 2],
];

function row(label, run) {
  // An older page may lack a figure.
  const shown = (value, digits) => (Number.isFinite(value) ? value.toFixed(digits) : "-");
  return [label.padEnd(8), ...COLUMNS.map(([title, key, digits]) => shown(run[key], digits).padStart(title.length + 1))]
    .join(" ");
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`bench.mjs: ${error.message}`);
    console.error("usage: node bench.mjs SITE_FOLDER [--runs N] [--level N] [--seconds S] [--json FILE] " +
                  "[--shots DIR [--compare DIR]]");
    process.exit(2);
  }
  readFileSync(resolve(options.site, "quarn.wasm"));  // a clear error when there is no build
  const server = await startServer(resolve(options.site), "127.0.0.1", 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await startBrowser();
  const runs = [];
  try {
    if (options.shots) {
      const names = await takeShots(browser, url, options);
      console.log(`shots of steps ${SHOT_STEPS.join(", ")} in ${options.shots}`);
      if (options.compare) compareShots(names, options);
    }
    console.log(`level ${options.level}, ${options.seconds} s windows, ${PHONE.width}x${PHONE.height} at ratio ` +
                `${PHONE.deviceScaleFactor}`);
    console.log(["run".padEnd(8), ...COLUMNS.map(([title]) => title.padStart(title.length + 1))].join(" "));
    for (let i = 0; i < options.runs; i++) {
      const run = await oneRun(browser, url, options);
      runs.push(run);
      console.log(row(String(i + 1), run));
      await sleep(500);
    }
  } finally {
    await close();
    server.close();
  }
  const medians = Object.fromEntries(COLUMNS.map(([, key]) => [key, median(runs.map((r) => r[key]))]));
  console.log(row("median", medians));
  console.log(`canvas ${runs[0].canvas} pixels`);
  if (options.json) writeFileSync(options.json, JSON.stringify({ options, runs, medians }, null, 2) + "\n");
}

await main();
