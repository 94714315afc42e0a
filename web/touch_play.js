#!/usr/bin/env node
// Plays the contest in headless Chromium with real touch events, several fingers at once, and
// takes a picture of each try for web/check_picture.py; then checks the page as an app.
//   node --experimental-websocket web/touch_play.js PAGE_PORT DEBUG_PORT OUT_FOLDER
//        [--site=FOLDER] [CASE...]
// PAGE_PORT serves the browser build (web/picture_server.py) from FOLDER; the script starts
// headless Chromium with its DevTools on DEBUG_PORT and drives it from there. Each case opens the
// page on the contest stage in a fresh browser context (its own IndexedDB), taps START where it
// is drawn, plays one try with its fingers and writes OUT_FOLDER/CASE.png a while after the jump.
// Cases (all when none is named):
//   pad-and-jump  the pad finger pushes forward, the jump finger holds JUMP beside it through the
//                 full rise, the pad stays pushed until the character is well past the stair
//   pad-lifted    the same, but the pad finger is lifted at the top of the rise, JUMP still held
//   jump-alone    JUMP held as long, with no finger on the pad
//   sound         the game's sound suspended until a first touch on the stage, running after it
//   rotate        no fingers: the viewport turned to landscape and back at pixel ratio 2, the
//                 canvas checked to follow it and pictured in each shape
//   chooser       the page's chooser offers both games and starts neither; a tap on the runner's
//                 button starts it (chosen-runner.png), the next visit marks it as the last
//                 choice, and the contest's shortcut address starts the contest at once
//   installable   Chromium reads the manifest without complaint and reports no installability
//                 errors
//   offline       a first visit to the contest, then the network off (page and service worker)
//                 and the pad-and-jump try played again from the offline copy (offline.png)
//   update        the served build changed under the page (FOLDER's sw.js and index.html,
//                 restored after): the next visit runs the new build, only its cache kept
// The page's game runs one fixed 1/60 s step per display frame, so the fingers keep time by
// counting the page's display frames, not by the wall clock. The session records its inputs in
// game time as it takes them (--record); each case checks from that recording that its fingers
// went as meant (OUT_FOLDER/CASE.txt), so a picture's bulb speaks for the fingers' play.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const siteOption = process.argv.find((a) => a.startsWith('--site='));
const siteFolder = siteOption && siteOption.slice('--site='.length);
const [pagePort, debugPort, outFolder, ...named] = process.argv.slice(2).filter((a) => a !== siteOption);
if (!outFolder) {
  console.error('usage: touch_play.js PAGE_PORT DEBUG_PORT OUT_FOLDER [CASE...]');
  process.exit(2);
}

// The page's viewport: not the canvas's own 720x1280, so the fitting (scale and centring) is
// part of what the fingers must get right.
const viewport = { width: 600, height: 1200 };
// Where the contest screen draws its controls, in canvas units from the top-left of the
// 720x1280 canvas (the screen's builder places them from the bottom corners and the middle).
const start = { x: 360, y: 640 };       // START, in the middle
const pad = { x: 170, y: 1280 - 190, reach: 130 };  // the movement pad, 260 wide, bottom left
const jumpKey = { x: 720 - 170, y: 1280 - 190 };   // JUMP, 240 wide, bottom right

// Each case says how its fingers go, and what the session's recording (its inputs in game time,
// as the game took them) must show for the try to have been played that way.
const cases = {
  'pad-and-jump': {
    pad: true,
    padHeldFrames: 150,
    played: (r) => r.padUp >= r.jumpUp && r.padUp - r.jumpDown >= 1.5,
    how: 'the pad held through the whole jump and 1.5 s past its start',
  },
  'pad-lifted': {
    pad: true,
    padHeldFrames: 12,
    played: (r) => r.padUp < r.jumpUp && r.padUp - r.jumpDown <= 0.6,
    how: 'the pad lifted within 0.6 s of the jump, JUMP still held',
  },
  'jump-alone': { pad: false, played: (r) => r.padDown === undefined, how: 'no pad' },
};
const jumpHeldFrames = 20;    // a full rise takes 12 frames (0.2 s)
const pictureAfterFrames = 160;  // from the jump finger going down

/// the game times of a recording's inputs: START, the pad pushed forward and let go, JUMP
function readRecording(text) {
  const r = {};
  for (const line of text.split('\n')) {
    const m = line.match(/^at (\S+) (.*)$/);
    if (!m) continue;
    const t = Number(m[1]);
    const [verb, mode, value] = m[2].split(' ');
    if (verb === 'click' && mode === 'StartingButtonPass' && r.start === undefined) r.start = t;
    if (verb === 'jump' && mode === 'down' && r.jumpDown === undefined) r.jumpDown = t;
    if (verb === 'jump' && mode === 'up' && r.jumpDown !== undefined && r.jumpUp === undefined) r.jumpUp = t;
    if (verb === 'axis' && mode === 'vertical') {
      if (Number(value) > 0.5 && r.padDown === undefined) r.padDown = t;
      if (Number(value) === 0 && r.padDown !== undefined && r.padUp === undefined) r.padUp = t;
    }
  }
  return r;
}

/// what went wrong with the inputs as the game took them, or '' when the case was played as meant
function misplayed(r, how) {
  if (r.start === undefined) return 'START was not clicked';
  if (r.jumpDown === undefined || r.jumpUp === undefined) return 'JUMP was not pressed and let go';
  if (r.jumpUp - r.jumpDown < 0.2) return `JUMP was held ${(r.jumpUp - r.jumpDown).toFixed(3)} s, short of a full rise`;
  if (how.pad) {
    if (r.padDown === undefined || r.padUp === undefined) return 'the pad was not pushed forward and let go';
    if (!(r.padDown < r.jumpDown && r.padUp > r.jumpDown)) return 'the pad was not held when JUMP went down';
  }
  return how.played(r) ? '' : `not played as meant (${how.how})`;
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

async function fetchJson(url, tries) {
  for (let i = 0; ; ++i) {
    try {
      const answer = await fetch(url);
      return await answer.json();
    } catch (e) {
      if (i >= tries) throw new Error(`${url}: ${e.message}`);
      await sleep(100);
    }
  }
}

/// One DevTools connection; commands to a page go with that page's session id.
class DevTools {
  constructor(url) {
    this.socket = new WebSocket(url);
    this.next = 1;
    this.waiting = new Map();
    this.socket.onmessage = (message) => {
      const m = JSON.parse(message.data);
      const w = m.id && this.waiting.get(m.id);
      if (!w) return;
      this.waiting.delete(m.id);
      if (m.error) w.reject(new Error(`${w.method}: ${m.error.message}`));
      else w.resolve(m.result);
    };
    this.opened = new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error(`cannot reach ${url}`));
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
}

class Page {
  constructor(tools, sessionId) {
    this.tools = tools;
    this.session = sessionId;
    this.fingers = new Map();  // finger id -> {x, y} in page pixels
    this.framesCounted = 0;
  }
  send(method, params) { return this.tools.send(method, params, this.session); }
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }
  /// waits for N display frames of the page
  async frames(n) {
    await this.evaluate(`new Promise(function (resolve) {
      let left = ${n};
      function frame() { if (--left <= 0) resolve(); else requestAnimationFrame(frame); }
      requestAnimationFrame(frame);
    })`);
    this.framesCounted += n;
  }
  /// A point of the game's screen in page pixels: `at` in units from the top-left of the 720x1280
  /// layout, `anchor` the edges the point keeps to when the UI area takes the page's shape
  /// (720 wide on a page taller than 9:16, 1280 high on a wider one).
  onPage(at, anchor = 'centre') {
    const tall = viewport.height / viewport.width;
    const area = tall >= 1280 / 720 ? { w: 720, h: Math.min(720 * tall, 1680) }
                                    : { w: Math.min(1280 / tall, 960), h: 1280 };
    const scale = Math.min(viewport.width / area.w, viewport.height / area.h);
    const x = anchor.endsWith('right') ? at.x + area.w - 720 : anchor.endsWith('left') ? at.x : at.x + (area.w - 720) / 2;
    const y = anchor.startsWith('bottom') ? at.y + area.h - 1280 : anchor.startsWith('top') ? at.y : at.y + (area.h - 1280) / 2;
    return {
      x: (viewport.width - area.w * scale) / 2 + x * scale,
      y: (viewport.height - area.h * scale) / 2 + y * scale,
    };
  }
  points() {
    return [...this.fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async down(id, at, anchor) {
    this.fingers.set(id, this.onPage(at, anchor));
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, at, anchor) {
    this.fingers.set(id, this.onPage(at, anchor));
    await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  /// a tap with a finger of its own at a point in page pixels (not of the canvas)
  async tapAt(p) {
    const finger = [{ x: p.x, y: p.y, id: 9, radiusX: 8, radiusY: 8, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger });
    await this.frames(2);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: finger });
  }
  /// Chromium lifts the fingers a touchEnd names, and only those
  async up(id) {
    const lifted = this.points().filter((p) => p.id === id);
    this.fingers.delete(id);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
  }
}

/// A new tab in a fresh browser context (its own IndexedDB, storage and service workers), or in
/// the browser's own profile with `own` (Chromium installs apps only from there, not from a
/// context it keeps off the record).
async function newPage(tools, own = false) {
  const context = own ? {} : await tools.send('Target.createBrowserContext');
  const { targetId } = await tools.send('Target.createTarget', { url: 'about:blank', ...context });
  const { sessionId } = await tools.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(tools, sessionId);
  page.context = context.browserContextId;
  page.target = targetId;
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width: viewport.width, height: viewport.height, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function closePage(tools, page) {
  if (page.context) await tools.send('Target.disposeBrowserContext', { browserContextId: page.context });
  else await tools.send('Target.closeTarget', { targetId: page.target });
}

/// waits until EXPRESSION (or the promise it gives) is true on the page; a page that failed says
/// so in its title
async function until(page, expression, what, seconds = 90) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const state = await page.evaluate(
      `Promise.resolve(${expression}).then((v) => [document.title, !!v])`).catch(() => ['', false]);
    if (state[0].startsWith('JumpUp: ')) throw new Error(`the page says "${state[0]}"`);
    if (state[1]) return;
    if (Date.now() > deadline) throw new Error(`${what} within ${seconds} s`);
    await sleep(100);
  }
}

const gameStarted = "typeof Module === 'object' && !!Module.calledRun";

/// opens URL and waits until the game has started (its runtime has run main())
async function loadGame(page, url) {
  await page.send('Page.navigate', { url });
  await until(page, gameStarted, 'the game did not start');
}

async function openPage(tools, url) {
  const page = await newPage(tools);
  await loadGame(page, url);
  return page;
}

// the session records its inputs as it takes them, in game time
const recordFile = '/tmp/touches.txt';
const tryUrl = `http://127.0.0.1:${pagePort}/?play&--script&/scenarios/contest_stage_by_touch.txt&--mute` +
               `&--record&${recordFile}`;

async function play(tools, name, how) {
  const loaded = Date.now();
  const page = await openPage(tools, tryUrl);
  await playTry(page, name, how, loaded);
  await closePage(tools, page);
}

/// one try on the contest stage of a page that has just started the game, with the fingers HOW
/// says; the picture of it and the game's recording go to OUT_FOLDER/NAME.png and NAME.txt
async function playTry(page, name, how, loaded) {
  const started = Date.now();
  await page.frames(30);
  // a tap on START: down and up on it a few frames apart
  await page.down(1, start);
  await page.frames(4);
  await page.up(1);
  await page.frames(30);
  // the pad finger first, pushed nearly to the pad's top edge, then the jump finger beside it
  if (how.pad) {
    await page.down(2, pad, 'bottom-left');
    await page.frames(2);
    await page.move(2, { x: pad.x, y: pad.y - pad.reach * 0.9 }, 'bottom-left');
    await page.frames(3);
  }
  await page.down(3, jumpKey, 'bottom-right');
  for (let frame = 0; frame < pictureAfterFrames; ++frame) {
    await page.frames(1);
    if (frame + 1 === jumpHeldFrames) await page.up(3);
    if (how.pad && frame + 1 === how.padHeldFrames) await page.up(2);
  }
  const title = await page.evaluate('document.title');
  if (title !== 'JumpUp') throw new Error(`${name}: the game stopped before the picture: "${title}"`);
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(outFolder, `${name}.png`), Buffer.from(shot.data, 'base64'));
  const recording = await page.evaluate(`FS.readFile('${recordFile}', { encoding: 'utf8' })`);
  fs.writeFileSync(path.join(outFolder, `${name}.txt`), recording);
  const r = readRecording(recording);
  const wrong = misplayed(r, how);
  if (wrong) throw new Error(`${name}: ${wrong}; the game took: ${JSON.stringify(r)}`);
  // wall-clock time per counted frame, the round trips between the waits included
  const playedMs = Date.now() - started;
  const at = (t) => (t === undefined ? '-' : t.toFixed(2));
  console.log(`touch_play: ${name}: page up in ${((started - loaded) / 1000).toFixed(1)} s, ` +
              `${page.framesCounted} frames played in ${(playedMs / 1000).toFixed(1)} s ` +
              `(${(playedMs / page.framesCounted).toFixed(1)} ms each); game times: START ${at(r.start)}, ` +
              `pad ${at(r.padDown)}-${at(r.padUp)}, JUMP ${at(r.jumpDown)}-${at(r.jumpUp)}`);
}

/// The page turned from portrait to landscape and back, at a pixel ratio of 2 as phones have: the
/// canvas's pixels must follow the viewport each time (the game sizes them; CSS alone would leave
/// the canvas black), and the frame drawn in each shape is written for check_picture.py.
async function rotate(tools) {
  const url = `http://127.0.0.1:${pagePort}/?play&--script&/scenarios/contest_stage_by_touch.txt&--mute`;
  const page = await openPage(tools, url);
  const shapes = [
    { name: 'portrait', width: 400, height: 800 },
    { name: 'landscape', width: 800, height: 400 },
    { name: 'portrait-again', width: 400, height: 800 },
  ];
  for (const shape of shapes) {
    await page.send('Emulation.setDeviceMetricsOverride',
                    { width: shape.width, height: shape.height, deviceScaleFactor: 2, mobile: true });
    await page.frames(20);
    const canvas = await page.evaluate(`[Module.canvas.width, Module.canvas.height]`);
    if (canvas[0] !== shape.width * 2 || canvas[1] !== shape.height * 2)
      throw new Error(`rotate: a ${shape.width}x${shape.height} viewport at pixel ratio 2 has a ` +
                      `${canvas[0]}x${canvas[1]} canvas, not ${shape.width * 2}x${shape.height * 2}`);
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(outFolder, `${shape.name}.png`), Buffer.from(shot.data, 'base64'));
  }
  console.log('touch_play: rotate: the canvas followed portrait, landscape and portrait at pixel ratio 2');
  await closePage(tools, page);
}

/// Browsers start a page's sound only from a user's gesture: the game's sound stays suspended
/// until the first touch, and runs from it on.
async function sound(tools) {
  const url = `http://127.0.0.1:${pagePort}/?play&--script&/scenarios/contest_stage_by_touch.txt`;
  const page = await openPage(tools, url);
  const state = () => page.evaluate(
    `Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no sound'`);
  await page.frames(30);
  const before = await state();
  if (before !== 'suspended') throw new Error(`sound: before any touch the game's sound is '${before}', not suspended`);
  await page.down(1, { x: 360, y: 300 });  // on the stage, clear of every control
  await page.frames(2);
  await page.up(1);
  await page.frames(10);
  const after = await state();
  if (after !== 'running') throw new Error(`sound: after the first touch the game's sound is '${after}', not running`);
  console.log('touch_play: sound: suspended until the first touch, running after it');
  await closePage(tools, page);
}

const site = `http://127.0.0.1:${pagePort}/`;
const chooserShown = "document.querySelector('#chooser:not([hidden])')";
const workerInCharge = "navigator.serviceWorker && navigator.serviceWorker.controller";

/// the chooser's button for MODE: its middle in page pixels and whether it is marked as the last
/// choice; null when the chooser does not show it
function chooserButton(page, mode) {
  return page.evaluate(`(function () {
    const button = document.querySelector('#chooser:not([hidden]) button[data-mode=${mode}]');
    if (!button) return null;
    const r = button.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, last: button.classList.contains('last') };
  })()`);
}

/// The page's own chooser: a first visit shows both games and starts neither; a tap on one starts
/// it; the next visit marks it as the last choice; a shortcut's address starts its game at once.
async function chooser(tools) {
  const page = await newPage(tools);
  await page.send('Page.navigate', { url: site });
  await until(page, chooserShown, 'the chooser did not show', 30);
  await page.frames(10);
  for (const mode of ['contest', 'runner']) {
    const button = await chooserButton(page, mode);
    if (!button) throw new Error(`chooser: no button for the ${mode}`);
    if (button.last) throw new Error(`chooser: a first visit marks the ${mode} as played last`);
  }
  if (await page.evaluate("typeof Module") !== 'undefined') throw new Error('chooser: a game started before a choice');
  const runner = await chooserButton(page, 'runner');
  await page.tapAt(runner);
  await until(page, gameStarted, 'chooser: the runner did not start after a tap on its button');
  const args = await page.evaluate('Module.arguments.join(" ")');
  if (!args.startsWith('play --mode runner')) throw new Error(`chooser: the runner's button started "${args}"`);
  await page.frames(90);
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(outFolder, 'chosen-runner.png'), Buffer.from(shot.data, 'base64'));

  await page.send('Page.navigate', { url: site });
  await until(page, chooserShown, 'chooser: the second visit did not show the chooser', 30);
  const marks = [await chooserButton(page, 'runner'), await chooserButton(page, 'contest')].map((b) => b.last);
  if (marks[0] !== true || marks[1] !== false) throw new Error('chooser: the second visit does not mark the runner alone as played last');

  await loadGame(page, `${site}?mode=contest`);
  const shortcut = await page.evaluate(`[Module.arguments.join(' '), !!document.querySelector('${'#chooser:not([hidden])'}')]`);
  if (!shortcut[0].startsWith('play --data-dir') || shortcut[1])
    throw new Error(`chooser: the contest's shortcut started "${shortcut[0]}"${shortcut[1] ? ' under the chooser' : ''}`);
  await page.send('Page.navigate', { url: site });
  await until(page, chooserShown, 'chooser: the visit after a shortcut did not show the chooser', 30);
  if (!(await chooserButton(page, 'contest')).last) throw new Error('chooser: a shortcut\'s game is not remembered as the last choice');
  console.log('touch_play: chooser: both games offered, the runner started by a tap and marked next time, the contest by its shortcut');
  await closePage(tools, page);
}

/// A first visit, straight into the contest as its shortcut opens it, lets the service worker keep
/// the build once the game has downloaded; then, with the network switched off, the page loads
/// again and a try is played by touch as in the pad-and-jump case.
async function offline(tools) {
  const page = await newPage(tools);
  await loadGame(page, `${site}?mode=contest`);
  await until(page, workerInCharge, 'offline: no service worker took the page over', 120);
  // Off for the page and for its service worker, which fetches on its own what it does not keep.
  const { targetInfos } = await tools.send('Target.getTargets');
  const workers = targetInfos.filter((t) => t.type === 'service_worker' && t.browserContextId === page.context);
  if (workers.length !== 1) throw new Error(`offline: ${workers.length} service workers run for the page, not one`);
  const { sessionId } = await tools.send('Target.attachToTarget', { targetId: workers[0].targetId, flatten: true });
  for (const session of [page.session, sessionId]) {
    await tools.send('Network.enable', {}, session);
    await tools.send('Network.emulateNetworkConditions',
                     { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }, session);
  }
  // the network is really off: a file the worker does not keep no longer comes (online it is a 404)
  const reached = await page.evaluate(
    `fetch('not-kept-offline.txt', { cache: 'no-store' }).then(() => 'answered', () => 'failed')`);
  if (reached !== 'failed') throw new Error('offline: with the network off the server still answered');
  const loaded = Date.now();
  await loadGame(page, tryUrl);
  await playTry(page, 'offline', cases['pad-and-jump'], loaded);
  console.log('touch_play: offline: the page loaded and played a try with the network off');
  await closePage(tools, page);
}

/// Chromium's own verdict on installing the page as an app: no errors, and a manifest it read
/// without complaint.
async function installable(tools) {
  const page = await newPage(tools, true);
  await page.send('Page.navigate', { url: site });
  await until(page, workerInCharge, 'installable: no service worker took the page over', 120);
  const manifest = await page.send('Page.getAppManifest');
  const problems = (manifest.errors || []).map((e) => `${e.critical ? 'critical: ' : ''}${e.message}`);
  const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
  for (const e of installabilityErrors)
    problems.push(`${e.errorId}${e.errorArguments.length ? ' ' + JSON.stringify(e.errorArguments) : ''}`);
  if (!manifest.url || !manifest.url.endsWith('/manifest.webmanifest')) problems.push(`the page links no manifest (${manifest.url})`);
  if (problems.length) throw new Error(`installable: ${problems.join('; ')}`);
  console.log('touch_play: installable: Chromium reports no installability errors');
  await closePage(tools, page);
}

/// A new build replaces the old one: once the served worker's version changes (here its version
/// line and a mark in the page), the next visit that stops at the chooser takes the new build, and
/// the old build's cache is gone.
async function update(tools) {
  if (!siteFolder) throw new Error('update: give the served folder with --site=FOLDER');
  const page = await newPage(tools);
  await page.send('Page.navigate', { url: site });
  await until(page, workerInCharge, 'update: no service worker took the page over', 120);
  const before = await page.evaluate('caches.keys()');
  if (before.length !== 1) throw new Error(`update: the first visit kept ${JSON.stringify(before)}, not one cache`);
  const files = ['sw.js', 'index.html'].map((f) => path.join(siteFolder, f));
  const kept = files.map((f) => fs.readFileSync(f, 'utf8'));
  const version = kept[0].match(/^const version = '([^']+)';$/m);
  if (!version) throw new Error('update: the served sw.js has no version line');
  const next = `${version[1]}-next`;
  try {
    fs.writeFileSync(files[0], kept[0].replace(version[0], `const version = '${next}';`));
    fs.writeFileSync(files[1], kept[1].replace('<head>', '<head>\n<meta name="build" content="next">'));
    await page.send('Page.navigate', { url: site });
    await until(page, `${chooserShown} && document.querySelector('meta[name=build][content=next]')`,
                'update: the page did not turn into the new build', 120);
    await until(page, `caches.keys().then((k) => k.join() === 'jumpup-${next}')`, 'update: the old cache stayed', 30);
  } finally {
    files.forEach((f, i) => fs.writeFileSync(f, kept[i]));
  }
  console.log(`touch_play: update: the next visit took the new build, its cache alone kept (${before[0]} -> jumpup-${next})`);
  await closePage(tools, page);
}

/// the middle of the page's text input over the game's name field, in page pixels, or null
function fieldInput(page) {
  return page.evaluate(`(function () {
    const input = document.querySelector('input.field');
    if (!input) return null;
    const r = input.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  })()`);
}

/// A tap on the name field, then a name typed on the keyboard and ended with Enter (a phone's
/// Done): the tap must focus the page's input, which a phone opens its keyboard for.
async function typeName(page, what, name) {
  const at = await fieldInput(page);
  if (!at) throw new Error(`names: ${what}: no text input over the name field`);
  await page.tapAt(at);
  await page.frames(4);
  const focused = await page.evaluate(
    "!!document.activeElement && document.activeElement.classList.contains('field')");
  if (!focused) throw new Error(`names: ${what}: a tap on the name field left the focus on ` +
                                `${await page.evaluate('document.activeElement.tagName')}`);
  await page.send('Input.insertText', { text: name });
  await page.frames(4);
  for (const type of ['keyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', { type, key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await page.frames(6);
}

/// where the UI area puts a point `below` canvas units under the middle of a page taller than 9:16
function belowMiddle(below) {
  return { x: viewport.width / 2, y: viewport.height / 2 + below * viewport.width / 720 };
}

/// The name fields by touch: the contest's name page (a new player's first start) stores the name
/// typed after a tap on its field; the runner's game over saves it with the run's score. On that
/// game over, the page is pictured at three phone and tablet shapes (dimmed-WxH.png).
async function names(tools) {
  const menu = await openPage(tools, `${site}?play&--mute`);
  await until(menu, "document.querySelector('input.field')", 'names: the first start showed no name field', 30);
  await typeName(menu, 'the name page', 'Dana');
  await menu.tapAt(belowMiddle(0));  // SAVE, in the middle of the name page
  await menu.frames(90);  // the store writes its file out a little after a change
  const prefs = JSON.parse(await menu.evaluate("FS.readFile('/data/prefs.json', { encoding: 'utf8' })"));
  const stored = prefs.PlayerNameUpdate && prefs.PlayerNameUpdate.value;
  if (stored !== 'Dana') throw new Error(`names: the name page stored "${stored}", not the typed "Dana"`);
  console.log('touch_play: names: a tap on the name page\'s field focused a text input; the name typed there was stored');
  await closePage(tools, menu);

  const run = await openPage(tools, `${site}?play&--mode&runner&--script&/scenarios/runner_game_over_by_touch.txt&--mute`);
  await until(run, "document.querySelector('input.field')", 'names: the run reached no game over with a name field', 120);
  await run.frames(20);
  for (const shape of [{ width: 390, height: 844 }, { width: 360, height: 800 }, { width: 768, height: 1024 }]) {
    await run.send('Emulation.setDeviceMetricsOverride', { ...shape, deviceScaleFactor: 1, mobile: true });
    await run.frames(20);
    const shot = await run.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(outFolder, `dimmed-${shape.width}x${shape.height}.png`), Buffer.from(shot.data, 'base64'));
  }
  await run.send('Emulation.setDeviceMetricsOverride',
                 { width: viewport.width, height: viewport.height, deviceScaleFactor: 1, mobile: true });
  await run.frames(20);
  await typeName(run, 'the game over', 'Dana');
  await run.tapAt(belowMiddle(340));  // LOADOUT: leaving the game over saves the score and its name
  await run.frames(30);
  const save = await run.evaluate("Array.from(FS.readFile('/data/save.bin')).map((c) => String.fromCharCode(c)).join('')");
  if (!save.includes('Dana')) throw new Error('names: the runner\'s save holds no "Dana" after the game over');
  console.log('touch_play: names: a tap on the game over\'s gold row focused a text input; the name typed there was saved');
  await closePage(tools, run);
}

/// A swipe up by a finger and the up arrow, a second apart in one run, recorded (swipes.txt):
/// web-check plays the recording again headless and compares the two jumps.
async function swipes(tools) {
  const record = '/tmp/swipes.txt';
  const page = await openPage(tools,
    `${site}?play&--mode&runner&--script&/scenarios/runner_by_touch.txt&--mute&--record&${record}`);
  await page.frames(400);  // past the countdown
  await page.down(1, { x: 360, y: 900 });
  await page.frames(1);
  for (let i = 1; i <= 6; ++i) {
    await page.move(1, { x: 360, y: 900 - 300 * i / 6 });
    await page.frames(1);
  }
  await page.up(1);
  await page.frames(60);
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 });
  await page.frames(2);
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 });
  await page.frames(60);
  const recording = await page.evaluate(`FS.readFile('${record}', { encoding: 'utf8' })`);
  fs.writeFileSync(path.join(outFolder, 'swipes.txt'), recording);
  const lines = recording.split('\n').filter((l) => / swipe up$/.test(l));
  if (lines.length !== 2) throw new Error(`swipes: the recording has ${lines.length} swipes up, not the finger's and the key's:\n${recording}`);
  console.log(`touch_play: swipes: the finger's swipe and the key's recorded (${lines.join('; ')})`);
  await closePage(tools, page);
}

const checks = { rotate, sound, chooser, offline, installable, update, names, swipes };

async function main() {
  const chosen = named.length ? named : [...Object.keys(cases), ...Object.keys(checks)];
  for (const name of chosen)
    if (!cases[name] && !checks[name])
      throw new Error(`no case '${name}' (${[...Object.keys(cases), ...Object.keys(checks)].join(', ')})`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jumpup-touch-'));
  const browser = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // sound waits for a gesture, as on a phone
    '--autoplay-policy=document-user-activation-required', `--remote-debugging-port=${debugPort}`, `--user-data-dir=${profile}`, '--window-size=720,1280',
    '--no-first-run', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  browser.stderr.on('data', (d) => { log += d; });
  try {
    const version = await fetchJson(`http://127.0.0.1:${debugPort}/json/version`, 300);
    const tools = new DevTools(version.webSocketDebuggerUrl);
    await tools.opened;
    for (const name of chosen) {
      if (checks[name]) await checks[name](tools);
      else await play(tools, name, cases[name]);
    }
    tools.socket.close();
  } catch (e) {
    // a browser that went away says why at the end of its log
    if (browser.exitCode !== null && log) console.error(log.split('\n').slice(-5).join('\n'));
    throw e;
  } finally {
    browser.kill();
    await new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.on('exit', resolve)));
    // Chromium's helper processes can still be writing into the profile as the browser goes
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

main().catch((e) => {
  console.error(`touch_play: ${e.message}`);
  process.exit(1);
});
