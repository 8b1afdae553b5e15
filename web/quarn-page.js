// The page around the game: checks that the browser can run it, shows the
// loading bar, keeps the save folder in the browser's storage, passes the
// launch options, starts the sound on the first touch or key, and offers the
// hooks the browser test reads.
//
// Launch options: "?level=N" goes straight to level N; "?mute" plays without
// sound; "?renderer=software" draws without WebGL. A test may set
// window.quarnLaunch = { args: [...], inputScript: "..." } before this script
// runs: extra command-line arguments, and a scripted input in the format of
// the desktop's --input file.
(function () {
  "use strict";

  const SAVE_FOLDER = "/save";  // engine::web::kSaveFolder
  const INPUT_FILE = "/tmp/quarn-input.txt";
  const LEVEL_PATTERN = /^[0-9]{1,2}$/;
  const MUSIC_AT_THE_LATEST_MS = 1500;  // after the first frame
  const byId = (id) => document.getElementById(id);

  function showProblem(text) {
    const box = byId("problem");
    box.textContent = text;
    box.hidden = false;
    byId("loading").hidden = true;
  }

  function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      return "This browser cannot run WebAssembly, which Quarn needs. " +
             "Please open the page in a current version of Chrome, Firefox, Safari or Edge.";
    }
    const probe = document.createElement("canvas");
    if (!(probe.getContext("webgl") || probe.getContext("experimental-webgl"))) {
      return "This browser has no WebGL (or it is switched off), which Quarn needs to draw. " +
             "Please turn on hardware acceleration or try another browser.";
    }
    return null;
  }

  function launchArguments() {
    const args = ["--data", "/res"];
    const query = new URLSearchParams(location.search);
    const level = query.get("level");
    if (level !== null && LEVEL_PATTERN.test(level)) args.push("--level", level);
    if (query.has("mute")) args.push("--mute");
    if (query.get("renderer") === "software") args.push("--renderer", "software");
    const launch = window.quarnLaunch || {};
    if (Array.isArray(launch.args)) args.push(...launch.args.map(String));
    if (typeof launch.inputScript === "string") args.push("--input", INPUT_FILE);
    return args;
  }

  // ---- progress in the browser's storage ----

  // The settings store writes its files synchronously into the in-memory
  // file system; any write under the save folder marks it for copying to
  // IndexedDB after the frame, one copy at a time.
  const save = { dirty: false, syncing: false };

  function watchSaveFolder(FS) {
    const touches = (path) => typeof path === "string" && path.startsWith(SAVE_FOLDER + "/");
    const wrap = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function () {
        if (touches(pathOf.apply(null, arguments))) save.dirty = true;
        return original.apply(this, arguments);
      };
    };
    wrap("write", (stream) => stream && stream.path);
    wrap("ftruncate", (fd) => { const s = FS.getStream(fd); return s && s.path; });
    wrap("truncate", (path) => path);
    wrap("rename", (from) => from);
    wrap("unlink", (path) => path);
  }

  function syncSaveFolder() {
    if (!save.dirty || save.syncing) return;
    save.dirty = false;
    save.syncing = true;
    Module.FS.syncfs(false, (error) => {
      save.syncing = false;
      if (error) {
        save.dirty = true;
        console.warn("quarn: cannot keep the progress in the browser's storage:", error);
      }
    });
  }

  function mountSaveFolder() {
    const FS = Module.FS;
    FS.mkdir(SAVE_FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, SAVE_FOLDER);
    Module.addRunDependency("quarn-save-folder");
    FS.syncfs(true, (error) => {
      if (error) console.warn("quarn: cannot read the progress from the browser's storage:", error);
      watchSaveFolder(FS);
      Module.removeRunDependency("quarn-save-folder");
    });
    const launch = window.quarnLaunch || {};
    if (typeof launch.inputScript === "string") FS.writeFile(INPUT_FILE, launch.inputScript);
  }

  // ---- sound: browsers start it only from a touch, a click or a key ----

  const sound = { unlocked: false };

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  function unlockSound() {
    sound.unlocked = true;
    const context = audioContext();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
  }

  for (const type of ["touchend", "pointerup", "keydown", "click"]) {
    window.addEventListener(type, unlockSound, { capture: true, passive: true });
  }

  // ---- page hidden and shown ----

  document.addEventListener("visibilitychange", () => {
    if (frames.firstFrameAt === null) return;
    Module._quarn_web_visibility(document.hidden ? 1 : 0);
    const context = audioContext();
    if (!document.hidden && sound.unlocked && context && context.state === "suspended") context.resume();
  });
  window.addEventListener("pagehide", () => {
    save.dirty = true;
    syncSaveFolder();
  });

  // ---- what the browser test reads ----

  // workMs: time spent in the game's frame callbacks (steps and drawing
  // commands; the browser rasterises later, elsewhere).
  const frames = { animationFrames: 0, steps: 0, workMs: 0, firstFrameAt: null, titleAt: null,
                   musicRequestedAt: null, musicAt: null };
  let frameStart = 0;
  let lookingForTitle = true;

  window.quarnState = function () {
    if (frames.firstFrameAt === null) return null;  // the game has not started
    return JSON.parse(Module.UTF8ToString(Module._quarn_state_json()));
  };
  window.quarnFrames = frames;
  // Draw statistics summed over the frames drawn so far (the frame-rate benchmark's).
  window.quarnDrawTotals = function () {
    if (frames.firstFrameAt === null) return null;
    return JSON.parse(Module.UTF8ToString(Module._quarn_web_draw_totals_json()));
  };

  function frameDone(steps) {
    frames.animationFrames += 1;
    frames.steps += steps;
    if (frames.firstFrameAt === null) {
      frames.firstFrameAt = performance.now();
      byId("loading").hidden = true;
      registerServiceWorker();
      // A game started straight in a level has no title to wait for.
      setTimeout(fetchMusic, MUSIC_AT_THE_LATEST_MS);
    }
    if (lookingForTitle) {
      const screen = window.quarnState().screen;
      // The first screen shown is the title or, started straight in a
      // level, never will be: no more looking after it (each look reads the
      // whole state).
      if (screen !== "none") lookingForTitle = false;
      if (screen === "title") {
        frames.titleAt = performance.now();
        fetchMusic();
      }
    }
    syncSaveFolder();
  }

  // ---- the music, fetched once the title is up ----

  const music = { requested: false, arrived: false };

  function musicArrived() {
    if (music.arrived) return;
    music.arrived = true;
    frames.musicAt = performance.now();
    Module._quarn_web_content_arrived();
  }

  function fetchMusic() {
    if (music.requested) return;
    music.requested = true;
    frames.musicRequestedAt = performance.now();
    const script = document.createElement("script");
    script.src = "music.js";
    script.onerror = () => {
      console.warn("quarn: the music could not be loaded; playing without it");
      musicArrived();
    };
    document.body.appendChild(script);
  }

  // ---- offline play ----

  function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("quarn: no offline copy:", error);
    });
  }

  // ---- loading ----

  function setStatus(text) {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (progress) {
      const share = Math.min(1, Number(progress[1]) / Number(progress[2]));
      byId("loading-fill").style.width = (share * 100).toFixed(1) + "%";
      byId("loading-text").textContent = "Loading… " + Math.round(share * 100) + "%";
    } else if (text) {
      byId("loading-text").textContent = text.replace(/\.\.\.$/, "…");
    }
  }

  const problem = missingFeature();
  if (problem) {
    showProblem(problem);
    return;
  }

  const Module = {
    arguments: launchArguments(),
    canvas: byId("canvas"),
    preRun: [mountSaveFolder],
    setStatus: setStatus,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    quarnFrameDone: frameDone,
    quarnContentPending: () => !music.arrived,
    // The music's data file reports here when it is in the file system.
    monitorRunDependencies: (left) => {
      if (music.requested && left === 0) musicArrived();
    },
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => { frames.workMs += performance.now() - frameStart; },
    quarnPageHidden: () => {
      save.dirty = true;
      syncSaveFolder();
      const context = audioContext();
      if (context && context.state === "running") context.suspend();
    },
    quarnGameEnded: () => showProblem("Quarn has ended. Reload the page to play again."),
    quarnLaunchFailed: () => showProblem("Quarn could not start in this browser (see the browser's console)."),
    onAbort: (what) => showProblem("Quarn stopped because of an error: " + what),
  };
  window.Module = Module;
  byId("canvas").addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    showProblem("The browser took the game's drawing away (WebGL context lost). Reload the page to play on.");
  });

  const script = document.createElement("script");
  script.src = "quarn.js";
  script.async = true;
  script.onerror = () => showProblem("The game's files could not be loaded. Check the connection and reload.");
  document.body.appendChild(script);
})();
