// The browser test of the web build: serves build-web/site on 127.0.0.1 and
// plays it in headless Chromium.
//
//   touch:  a phone-sized touch screen; the title by its pixels, Play and
//           level 1 tapped, the right arrow held with one finger while a
//           second taps jump (the hero runs, jumps, takes a coin); the
//           progress survives a reload; portrait and back to landscape.
//   route:  level 1's recorded route replayed through the page's scripted
//           input, to the gate (outcome FirstCompleted), with the coins the
//           route recorded.
//
// Usage: node browser_test.mjs SITE_FOLDER OUTPUT_FOLDER [touch|route ...]
// Each step's screenshot goes to OUTPUT_FOLDER, with measurements.json: the
// bytes sent before the title (gzip), the first-frame and title times, and
// animation frames and game steps per second while a level plays (figures,
// not pass marks: the machine's load decides them).
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../web/serve.mjs";
import { PHONE, TouchScreen, sleep, startBrowser, waitInPage } from "./browser.mjs";
import { decodePng, pixelAt } from "./png.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));
const ROUTE_FILE = join(HERE, "..", "routes", "levels", "1.txt");

const PORTRAIT = { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false };
// Where the phone's screens put their buttons (read off the screenshots).
const PLAY_BUTTON = { x: 422, y: 245 };
const PLAY_BUTTON_GREEN = { x: 360, y: 245 };
const LEVEL_1_BUTTON = { x: 140, y: 112 };
const RIGHT_BUTTON = { x: 230, y: 322 };
const JUMP_BUTTON = { x: 738, y: 308 };
// The desktop's default window, for the route: the same view as its recording.
const DESKTOP = { width: 1136, height: 640 };

const RUN_FINGER = 1;
const JUMP_FINGER = 2;
const TUTORIAL_JUMPS = 5;          // jump taps the first level's tutorial asks for
const JUMP_RISE = 30;              // level points above the ground that count as a jump
const RUN_DISTANCE = 150;          // level points that count as running
const FPS_WINDOW_MS = 10000;       // how long frames are counted while a level plays
const ROUTE_FRAMES_AFTER_GATE = 60;

const failures = [];
const measurements = {};

function check(condition, message) {
  if (!condition) failures.push(message);
  console.log(`${condition ? "ok  " : "FAIL"} ${message}`);
}

async function screenshot(page, out, name) {
  const file = join(out, name + ".png");
  const bytes = await page.screenshot({ path: file });
  return decodePng(Buffer.from(bytes));
}

const state = (page) => page.evaluate(() => window.quarnState && window.quarnState());

function waitForScreen(page, screen, timeoutMs) {
  return waitInPage(page, (name) => {
    const s = window.quarnState && window.quarnState();
    return s && s.screen === name ? s : null;
  }, screen, `the ${screen} screen`, timeoutMs);
}

// The title: the state hook names it, and the pixels show the green Play
// button instead of the black loading screen.
async function waitForTitle(page, out, name) {
  await waitForScreen(page, "title", 30000);
  for (let attempt = 0; attempt < 50; attempt++) {
    const image = await screenshot(page, out, name);
    const scale = image.width / page.viewport().width;
    const [r, g, b] = pixelAt(image, Math.round(PLAY_BUTTON_GREEN.x * scale), Math.round(PLAY_BUTTON_GREEN.y * scale));
    if (g > 150 && g > r + 40 && g > b + 40) return true;
    await sleep(100);
  }
  return false;
}

// Bytes on the wire per file until the title is drawn.
function watchTransfers(page, session) {
  const sizes = new Map();
  const urls = new Map();
  session.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
  session.on("Network.loadingFinished", (e) => {
    const name = (urls.get(e.requestId) || "?").replace(/^https?:\/\/[^/]+\//, "") || "index.html";
    sizes.set(name, (sizes.get(name) || 0) + e.encodedDataLength);
  });
  return sizes;
}

async function countFrames(page, ms) {
  return page.evaluate((windowMs) => new Promise((done) => {
    let frames = 0;
    const steps0 = window.quarnFrames.steps;
    const work0 = window.quarnFrames.workMs;
    const gameFrames0 = window.quarnFrames.animationFrames;
    const start = performance.now();
    const tick = (now) => {
      frames += 1;
      if (now - start < windowMs) requestAnimationFrame(tick);
      else {
        const gameFrames = window.quarnFrames.animationFrames - gameFrames0;
        done({ seconds: (now - start) / 1000, animationFrames: frames, steps: window.quarnFrames.steps - steps0,
               workMsPerFrame: (window.quarnFrames.workMs - work0) / Math.max(1, gameFrames) });
      }
    };
    requestAnimationFrame(tick);
  }), ms);
}

// Each case in a browser context of its own: its own storage, so no case
// starts with another's progress.
// The canvas takes the viewport's shape, with at least one pixel per CSS
// pixel and more on a high-density screen (up to the page's pixel budget).
function canvasFollows(page, viewport) {
  return waitInPage(page, (v) => {
    const c = document.getElementById("canvas");
    const shaped = Math.abs(c.width * v.height - c.height * v.width) <= v.width + v.height;
    return shaped && c.width > v.width && c.height > v.height ? { width: c.width, height: c.height } : null;
  }, viewport, "the canvas to follow the viewport", 5000).catch(() => null);
}

// The page as a browser hides it (another tab, the phone's screen off).
function setPageHidden(page, hidden) {
  return page.evaluate((on) => {
    Object.defineProperty(document, "hidden", { value: on, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: on ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function touchCase(context, url, out) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", { cacheDisabled: true });
  const transfers = watchTransfers(page, session);
  const touch = new TouchScreen(session);

  await page.goto(url);
  check(await waitForTitle(page, out, "01-title"), "the title screen is drawn (Play button by its pixels)");
  const times = await page.evaluate(() => window.quarnFrames);
  measurements.firstFrameMs = Math.round(times.firstFrameAt);
  measurements.titleMs = Math.round(times.titleAt);
  measurements.bytesBeforeTitle = Object.fromEntries(transfers);
  const musicAt = await waitInPage(page, () => window.quarnFrames.musicAt, null, "the music", 30000).catch(() => null);
  const asked = (await page.evaluate(() => window.quarnFrames)).musicRequestedAt;
  check(asked !== null && asked >= times.titleAt, "the music is not fetched before the title is drawn");
  for (const name of ["music.js", "music.data"]) delete measurements.bytesBeforeTitle[name];
  const track = await page.evaluate(() => window.Module.FS.analyzePath("/res/sound/music_1.ogg").exists);
  check(musicAt !== null && track, "the music follows once the title is up");
  measurements.musicMs = Math.round(musicAt);
  measurements.bytesBeforeTitleTotal = Object.values(measurements.bytesBeforeTitle).reduce((a, b) => a + b, 0);

  await touch.tap(RUN_FINGER, PLAY_BUTTON.x, PLAY_BUTTON.y);
  await waitForScreen(page, "levelSelect", 10000);
  await sleep(1200);  // the fade
  await screenshot(page, out, "02-level-select");
  await touch.tap(RUN_FINGER, LEVEL_1_BUTTON.x, LEVEL_1_BUTTON.y);
  await waitForScreen(page, "preLevel", 10000);
  await screenshot(page, out, "03-pre-level");
  const start = await waitForScreen(page, "game", 10000);
  await sleep(1500);  // the fade and the tutorial's first words
  await screenshot(page, out, "04-level-1");

  // The tutorial waits for a move and the jumps it asks for.
  await touch.tap(RUN_FINGER, RIGHT_BUTTON.x, RIGHT_BUTTON.y, 150);
  for (let i = 0; i < TUTORIAL_JUMPS; i++) {
    await sleep(450);
    await touch.tap(JUMP_FINGER, JUMP_BUTTON.x, JUMP_BUTTON.y, 100);
  }
  await sleep(400);

  await touch.down(RUN_FINGER, RIGHT_BUTTON.x, RIGHT_BUTTON.y);
  const ran = await waitInPage(page, (x0) => {
    const s = window.quarnState();
    return s.x > x0 ? s : null;
  }, start.x + RUN_DISTANCE, "the hero to run right", 8000).catch(() => null);
  check(ran !== null, `holding the right arrow runs the hero right (from x=${start.x})`);

  const fps = countFrames(page, FPS_WINDOW_MS);
  let highest = -Infinity, ground = (await state(page)).y, coinsAt = null, before = await state(page);
  const deadline = Date.now() + FPS_WINDOW_MS;
  let jumpShot = false;
  while (Date.now() < deadline) {
    await touch.down(JUMP_FINGER, JUMP_BUTTON.x, JUMP_BUTTON.y);
    for (let i = 0; i < 8; i++) {
      const s = await state(page);
      highest = Math.max(highest, s.y - ground);
      if (!jumpShot && s.y - ground > JUMP_RISE) {
        jumpShot = true;
        await screenshot(page, out, "05-running-and-jumping");
      }
      if (coinsAt === null && s.coins > before.coins) coinsAt = s;
      await sleep(40);
    }
    await touch.up(JUMP_FINGER);
    await sleep(200);
  }
  await touch.up(RUN_FINGER);
  measurements.musicBytes = transfers.get("music.data");
  const played = await fps;
  measurements.playing = { ...played, animationFramesPerSecond: played.animationFrames / played.seconds,
                           stepsPerSecond: played.steps / played.seconds };
  check(highest > JUMP_RISE, `a second finger on jump, while the first holds right, makes the hero jump (rose ${highest})`);
  check(coinsAt !== null, `a coin is taken (${before.coins} -> ${coinsAt ? coinsAt.coins : "none"})`);
  const last = await state(page);
  await screenshot(page, out, "06-after-the-run");

  // A hidden page is a game in the background: no steps until it is shown.
  await setPageHidden(page, true);
  const hiddenAt = (await state(page)).frames;
  await sleep(600);
  const stillHidden = (await state(page)).frames;
  await setPageHidden(page, false);
  const shown = await waitInPage(page, (frames) => window.quarnState().frames > frames + 10, stillHidden,
                                 "steps after the page is shown", 5000).catch(() => false);
  check(stillHidden === hiddenAt && shown, `hiding the page stops the game, showing it goes on (frame ${hiddenAt}, ${stillHidden})`);

  // Progress lives in the browser's storage: a reload keeps it.
  await page.reload();
  check(await waitForTitle(page, out, "07-title-after-reload"), "the title comes back after a reload");
  const reloaded = await state(page);
  check(reloaded.coins === last.coins && reloaded.coins > before.coins,
        `coins survive the reload (${last.coins} before, ${reloaded.coins} after)`);

  // The service worker keeps every file: offline, the page still starts.
  const controlled = await waitInPage(page, () => navigator.serviceWorker.controller !== null, null,
                                      "the service worker", 30000).catch(() => false);
  await page.setOfflineMode(true);
  await page.reload();
  check(controlled && await waitForTitle(page, out, "07b-title-offline"), "offline, the page starts from the service worker's copy");
  await page.setOfflineMode(false);

  await page.setViewport(PORTRAIT);
  const portrait = await canvasFollows(page, PORTRAIT);
  await sleep(300);
  await screenshot(page, out, "08-portrait");
  check(portrait !== null, `the canvas follows the turn to portrait (${JSON.stringify(portrait)})`);
  await page.setViewport(PHONE);
  const landscape = await canvasFollows(page, PHONE);
  check(landscape !== null, `and back to landscape (${JSON.stringify(landscape)})`);
  check(await waitForTitle(page, out, "09-landscape-again"), "the title is drawn again in landscape");
  await page.close();
}

async function routeCase(context, url, out) {
  const route = readFileSync(ROUTE_FILE, "utf8");
  const recorded = /# result frames=(\d+) coins=(\d+)/.exec(route);
  const page = await context.newPage();
  await page.setViewport(DESKTOP);
  await page.evaluateOnNewDocument((script) => {
    window.quarnLaunch = { args: ["--mute"], inputScript: script };
  }, route);
  await page.goto(url + "?level=1");
  await waitForScreen(page, "game", 30000);
  await sleep(3000);
  await screenshot(page, out, "11-route-level-1");
  const end = await waitInPage(page, (frames) => {
    const s = window.quarnState();
    return s.outcome !== "none" && s.frames >= frames ? s : null;
  }, Number(recorded[1]) + ROUTE_FRAMES_AFTER_GATE, "the end of the route", 120000).catch(() => null);
  await screenshot(page, out, "12-route-at-the-gate");
  measurements.route = end;
  check(end !== null && end.outcome === "FirstCompleted", `the route reaches the gate (${JSON.stringify(end)})`);
  check(end !== null && end.coins === Number(recorded[2]), `with the recorded ${recorded[2]} coins`);
  await page.close();
}

const CASES = { touch: touchCase, route: routeCase };

async function main() {
  const [siteArg, outArg, ...chosen] = process.argv.slice(2);
  if (!siteArg || !outArg) {
    console.error("usage: node browser_test.mjs SITE_FOLDER OUTPUT_FOLDER [touch|route ...]");
    process.exit(2);
  }
  const out = resolve(outArg);
  mkdirSync(out, { recursive: true });
  const server = await startServer(resolve(siteArg), "127.0.0.1", 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, close } = await startBrowser();
  try {
    for (const name of chosen.length ? chosen : Object.keys(CASES)) {
      console.log(`-- ${name}`);
      const context = await browser.createBrowserContext();
      await CASES[name](context, url, out);
      await context.close();
    }
  } catch (error) {
    failures.push(error.stack || String(error));
    console.log("FAIL", error.stack || error);
  } finally {
    await close();
    server.close();
  }
  writeFileSync(join(out, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
  console.log("measurements:", JSON.stringify(measurements));
  if (failures.length) {
    console.log(`${failures.length} check(s) failed; screenshots in ${out}`);
    process.exit(1);
  }
  console.log(`all checks passed; screenshots in ${out}`);
}

await main();
