// Headless Chromium for the browser test: found on PATH (or QUARN_CHROMIUM),
// started with a fresh profile and software WebGL, driven through the
// DevTools protocol.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

// A phone held sideways (CSS pixels), as the browser test and the frame-rate
// benchmark open the page.
export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const CHROMIUM_NAMES = ["chromium", "chromium-browser", "google-chrome"];

export function findChromium() {
  if (process.env.QUARN_CHROMIUM) return process.env.QUARN_CHROMIUM;
  for (const name of CHROMIUM_NAMES) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium found: install Debian's chromium package or set QUARN_CHROMIUM");
}

export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "quarn-chromium-"));
  const args = [
    "--headless=new", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  ];
  // Chromium's sandbox refuses to run as root; nowhere else is it turned off.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args, protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

/**
 * Touches through the DevTools protocol, as a touch screen sends them: every
 * event lists the fingers still down, so fingers come and go one by one.
 */
export class TouchScreen {
  constructor(session) {
    this.session = session;
    this.fingers = new Map();  // id -> {x, y}
  }

  points() {
    return [...this.fingers].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
  }

  async down(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() });
  }

  async up(id) {
    this.fingers.delete(id);
    if (this.fingers.size === 0) {
      await this.session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    } else {
      await this.session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: this.points() });
    }
  }

  async tap(id, x, y, holdMs = 80) {
    await this.down(id, x, y);
    await sleep(holdMs);
    await this.up(id);
  }
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** Polls fn (in the page) until it returns a truthy value; its value. */
export async function waitInPage(page, fn, arg, what, timeoutMs = 20000) {
  const handle = await page.waitForFunction(fn, { polling: 50, timeout: timeoutMs }, arg).catch((error) => {
    throw new Error(`timed out waiting for ${what}: ${error.message}`);
  });
  return handle.jsonValue();
}
