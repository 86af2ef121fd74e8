// The page around the game: checks what the browser offers, downloads the game with a progress
// bar, opens its saves in the browser's storage, runs it, and writes its saves back.
//
// Address parameters (for players' links and for tests): ?set=ID opens a set's build scene,
// ?seed=N seeds the game's random source, ?script=URL plays a script (the game's --script
// language) fetched from that address.
"use strict";
(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const label = document.getElementById("loading-text");
  const canvas = document.getElementById("canvas");
  const field = document.getElementById("text-field");
  const params = new URLSearchParams(location.search);
  const DATA_DIR = "/kavo";
  const LOCK = "kavo-bricks-saves";

  // What tests and tools read of the page's state.
  const kavo = (window.kavo = {
    phase: "loading", started: performance.now(), firstFrameMs: null, ended: null,
    frames: 0, drawn: 0, kept: 0, frameMs: [], storageProblem: "", syncs: 0, syncing: false, syncFailed: false, heapBytes: 0,
  });

  function say(text) { label.textContent = text; }
  function fail(text) {
    kavo.phase = "failed";
    kavo.failure = text;
    loading.classList.remove("gone");
    loading.classList.add("failed");
    say(text);
  }
  function progress(fraction) { fill.style.width = Math.round(Math.min(1, Math.max(0, fraction)) * 100) + "%"; }

  // Downloads every file with one progress bar over their sizes together.
  async function download(names) {
    const sizes = {}, got = {};
    const buffers = await Promise.all(names.map(async (name) => {
      let response;
      try {
        response = await fetch(name);
      } catch (e) {
        throw new Error("The game could not be downloaded (" + name + "): the connection failed. Check it and reload the page.");
      }
      if (!response.ok)
        throw new Error("The game could not be downloaded (" + name + ": " + response.status + " " + response.statusText + "). Reload the page to try again.");
      sizes[name] = Number(response.headers.get("Content-Length")) || 0;
      got[name] = 0;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        got[name] += value.length;
        const total = Object.values(sizes).reduce((a, b) => a + b, 0);
        const have = Object.values(got).reduce((a, b) => a + b, 0);
        if (total > 0) progress(0.9 * have / total);
      }
      const out = new Uint8Array(got[name]);
      let at = 0;
      for (const c of chunks) { out.set(c, at); at += c.length; }
      return out.buffer;
    }));
    const result = {};
    names.forEach((n, i) => (result[n] = buffers[i]));
    return result;
  }

  // The browser's storage, or why there is none (blocked for this site, a private window that
  // keeps nothing).
  function probeStorage() {
    return new Promise((resolve) => {
      let request;
      try {
        if (!window.indexedDB) return resolve("this browser has no storage for pages");
        request = indexedDB.open("kavo-bricks-probe");
      } catch (e) {
        return resolve("the browser refused its storage: " + e.name);
      }
      request.onsuccess = () => { request.result.close(); resolve(""); };
      request.onerror = (e) => { e.preventDefault(); resolve("the browser refused its storage: " + (request.error ? request.error.name : "error")); };
      request.onblocked = () => resolve("");
    });
  }

  // Writes the data folder back to the browser's storage: one transaction for all that changed.
  // Asked again while a write runs, it writes once more after it.
  let again = false;
  function sync() {
    // (A page that never started the game, such as a second tab, has nothing to write.)
    if (kavo.storageProblem || kavo.phase === "loading" || typeof FS === "undefined") return;
    if (kavo.syncing) { again = true; return; }
    kavo.syncing = true;
    FS.syncfs(false, (error) => {
      kavo.syncing = false;
      kavo.syncs++;
      if (error) {
        if (!kavo.syncFailed) console.warn("Kavo Bricks: the browser's storage did not take the saves:", error);
        kavo.syncFailed = true;
        setTimeout(sync, 1000);
      } else {
        kavo.syncFailed = false;
      }
      if (again) { again = false; sync(); }
    });
  }
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") sync(); });
  window.addEventListener("pagehide", sync);

  // The text field a phone types into: it gets the focus while the game's field wants text.
  let textWanted = false, composing = false;
  function type(text) { if (text) Module.ccall("kavo_web_type", null, ["string"], [text]); }
  function key(code, shift) { Module.ccall("kavo_web_key", null, ["number", "number"], [code, shift ? 1 : 0]); }
  function takeField() { if (!composing && field.value) { type(field.value); field.value = ""; } }
  field.addEventListener("compositionstart", () => (composing = true));
  field.addEventListener("compositionend", () => { composing = false; takeField(); });
  field.addEventListener("input", takeField);
  field.addEventListener("keydown", (e) => {
    const keys = {Backspace: 0, Enter: 1, Delete: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6};
    if (e.isComposing) return;
    if (e.key in keys) { e.preventDefault(); key(keys[e.key], e.shiftKey); }
    else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "a") { e.preventDefault(); key(7, false); }
  });
  function focusField() { if (textWanted && document.activeElement !== field) field.focus({preventScroll: true}); }
  // A phone opens its keyboard for a focus given in the player's own tap.
  canvas.addEventListener("pointerup", focusField);

  // Test hooks: where a press on a scene object lands, in the page's pixels, and what it shows.
  function hook(name, path) {
    const p = Module.ccall(name, "number", ["string"], [path]);
    const text = Module.UTF8ToString(p);
    Module._free(p);
    return text;
  }
  kavo.locate = (path) => {
    const r = hook("kavo_web_locate", path);
    if (r.startsWith("!")) return {error: r.slice(1)};
    const [x, y] = r.split(" ").map(Number);
    const scale = canvas.width / canvas.clientWidth || 1;
    const box = canvas.getBoundingClientRect();
    return {x: box.left + x / scale, y: box.top + y / scale};
  };
  kavo.text = (path) => hook("kavo_web_shown_text", path);

  const Module = (window.Module = {
    canvas: canvas,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: () => {},
    kavoStorageProblem: "",
    kavoSyncStorage: sync,
    kavoStorageFailed: () => kavo.syncFailed,
    kavoTextField: (on) => {
      textWanted = on;
      field.value = "";
      field.style.display = on ? "block" : "none";
      if (on) field.focus({preventScroll: true});
      else if (document.activeElement === field) canvas.focus({preventScroll: true});
    },
    kavoFrame: (ms, drew, kept) => {
      kavo.frames++;
      if (drew) kavo.drawn++;
      if (kept) kavo.kept++;
      if (drew && kavo.frameMs.length < 100000) kavo.frameMs.push(ms);
    },
    kavoFirstFrame: () => {
      kavo.phase = "running";
      kavo.firstFrameMs = performance.now();  // since the page was asked for
      progress(1);
      loading.classList.add("gone");
      canvas.focus({preventScroll: true});
    },
    kavoEnded: (status, failure) => {
      kavo.ended = {status: status, failure: failure};
      kavo.phase = "ended";
      sync();
    },
    onAbort: (what) => fail("The game stopped with an error (" + what + "). Reload the page to start again."),
    preRun: [() => {
      FS.mkdir(DATA_DIR);
      ENV.KAVO_DATA_DIR = DATA_DIR;
      if (kavo.script !== undefined) FS.writeFile("/tmp/kavo-script.txt", kavo.script);
      if (kavo.storageProblem) return;
      FS.mount(IDBFS, {}, DATA_DIR);
      addRunDependency("kavo-saves");
      FS.syncfs(true, (error) => {
        if (error) {
          kavo.storageProblem = Module.kavoStorageProblem = "the saves in the browser's storage could not be read";
          console.warn("Kavo Bricks:", kavo.storageProblem, error);
        }
        removeRunDependency("kavo-saves");
      });
    }],
  });

  function heap() { if (Module.HEAP8) kavo.heapBytes = Math.max(kavo.heapBytes, Module.HEAP8.length); }
  setInterval(heap, 500);

  async function start() {
    const probe = document.createElement("canvas").getContext("webgl2");
    if (!probe) {
      fail("This browser cannot show the game: it has no WebGL 2. Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.");
      return;
    }
    if (typeof WebAssembly !== "object") {
      fail("This browser cannot run the game: it has no WebAssembly.");
      return;
    }
    kavo.storageProblem = Module.kavoStorageProblem = await probeStorage();
    const args = ["--window", Math.max(1, innerWidth) + "x" + Math.max(1, innerHeight)];
    if (params.has("set")) args.push("--build-set", params.get("set"));
    if (params.has("seed")) args.push("--seed", params.get("seed"));
    if (params.has("verbose")) args.push("--verbose");
    if (params.has("frames")) args.push("--frames", params.get("frames"));
    let files;
    try {
      const names = ["kavo.wasm", "kavo.data"];
      if (params.has("script")) names.push(params.get("script"));
      files = await download(names);
      if (params.has("script")) {
        kavo.script = new Uint8Array(files[params.get("script")]);
        args.push("--script", "/tmp/kavo-script.txt");
      }
    } catch (e) {
      fail(e.message);
      return;
    }
    say("Starting…");
    Module.arguments = args;
    Module.wasmBinary = files["kavo.wasm"];
    Module.getPreloadedPackage = (name) => files["kavo.data"];
    const script = document.createElement("script");
    script.src = "kavo.js";
    script.onerror = () => fail("The game could not be downloaded (kavo.js). Reload the page to try again.");
    document.body.appendChild(script);
  }

  // An error the game did not catch stops its frames: say so instead of showing a still picture.
  window.addEventListener("error", (e) => {
    if (kavo.phase === "loading" || kavo.phase === "running")
      fail("The game stopped with an error (" + (e.message || "unknown") + "). Reload the page to start again: your progress is saved.");
  });

  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    fail("The browser took the game's drawing away (its graphics stopped). Reload the page to go on: your progress is saved.");
  });

  // One tab plays: a second one would write over the first one's saves.
  // Where the browser gives no locks (storage blocked for the site), it keeps no saves either:
  // nothing can be overwritten, and the game plays in memory.
  let started = false;
  const startOnce = () => { if (!started) { started = true; start(); } };
  try {
    navigator.locks.request(LOCK, {ifAvailable: true}, (lock) => {
      if (!lock) {
        fail("Kavo Bricks is already open in another tab or window of this browser. Play there, or close it and reload this page.");
        kavo.phase = "second-tab";
        return;
      }
      startOnce();
      return new Promise(() => {});  // held while this page lives
    }).catch(startOnce);
  } catch (e) {
    startOnce();
  }
})();
