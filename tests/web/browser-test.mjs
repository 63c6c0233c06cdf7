// The web build in a real browser: Debian's Chromium, headless, in phone emulation (touch, a
// 2x screen), driven by playwright-core. The autoplayer wins two levels with its finger played as
// real touches on the canvas; a screenshot must show the level; after a reload the game starts on
// the level it reached. Prints the time to the first frame with level 1 on the table, the work per
// frame during a slide and the first download's size, which must stay within 4 MB gzipped.
//
//   node tests/web/browser-test.mjs SITE_DIR [SCREENSHOT.png]
//
// Every wait has a fixed limit and a message naming what did not happen; the page reports its
// state in body[data-state] and Module.popfold.status.
import { chromium } from 'playwright-core';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { startServer } from '../../scripts/web-server.mjs';

const site = process.argv[2];
const shotPath = process.argv[3] || path.join(site, '..', 'browser-test.png');
const LEVELS = 2;
const MAX_DOWNLOAD = 4 * 1024 * 1024;
const BROWSER = process.env.POPFOLD_CHROMIUM || '/usr/bin/chromium';

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`browser: ${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  if (!ok) throw new Error(`${name}${detail ? `: ${detail}` : ''}`);
}

// Waits for a condition in the page, failing with `what` after `seconds`.
async function waitIn(page, what, seconds, fn, arg) {
  try {
    await page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 100 });
  } catch (err) {
    const state = await page.evaluate(() => ({ state: document.body.dataset.state, status: window.Module && Module.popfold && Module.popfold.status })).catch(() => ({}));
    throw new Error(`${what}: not within ${seconds} s; page state ${JSON.stringify(state)}`);
  }
}

const status = (page) => page.evaluate(() => Module.popfold.status);

// Plays the autoplayer's finger: whenever the game hands over touches it waits for, dispatch
// them through the browser's input (real touch events on the canvas), then let it go on.
async function relayTouches(page, cdp, seconds) {
  const deadline = Date.now() + seconds * 1000;
  const down = new Map();
  let touches = 0;
  for (;;) {
    if (Date.now() > deadline) throw new Error(`autoplay: ${LEVELS} levels not won within ${seconds} s; status ${JSON.stringify(await status(page))}`);
    const handle = await page.waitForFunction(
      () => Module.popfold.relay.waiting || document.body.dataset.state !== 'playing' ? true : false,
      null, { timeout: 60000, polling: 'raf' }).catch(() => null);
    if (!handle) throw new Error(`autoplay: the game stopped asking for touches for 60 s; status ${JSON.stringify(await status(page))}`);
    const batch = await page.evaluate(() => {
      const relay = Module.popfold.relay;
      const events = relay.events;
      relay.events = [];
      const r = Module.canvas.getBoundingClientRect();
      return { events, left: r.left, top: r.top, state: document.body.dataset.state, waiting: relay.waiting };
    });
    for (const e of batch.events) {
      const point = { x: batch.left + e.x, y: batch.top + e.y, id: e.id, radiusX: 4, radiusY: 4, force: 1 };
      if (e.type === 'up') down.delete(e.id); else down.set(e.id, point);
      const type = e.type === 'down' ? 'touchStart' : e.type === 'up' ? 'touchEnd' : 'touchMove';
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [...down.values()] });
      ++touches;
    }
    if (batch.waiting) await page.evaluate(() => { Module.popfold.relay.waiting = false; });
    if (batch.state !== 'playing' && batch.events.length === 0) return touches;
  }
}

// How much a PNG varies, decoded by the page itself: distinct colours and brightness spread.
async function imageVariety(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0, n = 0;
    for (let i = 0; i < d.length; i += 16) {
      colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
      const y = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
      sum += y; sum2 += y * y; ++n;
    }
    const mean = sum / n;
    return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)) };
  }, png.toString('base64'));
}

async function main() {
  if (!site) throw new Error('usage: browser-test.mjs SITE_DIR [SCREENSHOT.png]');
  const server = await startServer(site);
  const args = ['--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader', '--no-first-run',
    '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    // A phone's rule, which headless Chromium would otherwise waive: sound only after a gesture.
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: BROWSER, headless: true, args, timeout: 60000 });
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (err) => problems.push(String(err)));
    page.on('console', (msg) => { if (msg.type() === 'error' && !msg.text().startsWith('Failed to load resource')) problems.push(msg.text()); });
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.url()}: HTTP ${r.status()}`); });

    await page.goto(server.url + '?autoplay&levels=' + LEVELS + '&relay', { timeout: 60000 });
    await waitIn(page, 'the game starts', 90, () => document.body.dataset.state !== 'loading');
    check('the page runs the game', (await page.evaluate(() => document.body.dataset.state)) === 'playing',
      `state ${await page.evaluate(() => document.body.dataset.state)}`);
    const gl = await page.evaluate(() => { const c = document.createElement('canvas').getContext('webgl2'); return c ? c.getParameter(c.VERSION) : 'none'; });
    const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height, cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight }));
    check('the canvas is scaled for the device pixel ratio', canvas.w === canvas.cw * 2 && canvas.h === canvas.ch * 2,
      `${canvas.w}x${canvas.h} for ${canvas.cw}x${canvas.ch} CSS pixels, ${gl}`);
    const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');

    const cdp = await context.newCDPSession(page);
    const started = Date.now();
    const touches = await relayTouches(page, cdp, 300);
    const played = await status(page);
    check(`the autoplayer wins ${LEVELS} levels through touches on the canvas`,
      (await page.evaluate(() => document.body.dataset.state)) === 'done' && played.won === LEVELS,
      `${played.won} won, ${touches} touch events, ${((Date.now() - started) / 1000).toFixed(1)} s`);
    const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    // Headless Chromium may start the sound before any gesture; the phone's rule is that the first
    // touch resumes it (SDL's audio hooks the page's first touch), so it must run after them.
    check('sound runs once the canvas was touched', audioAfter === 'running', `audio ${audioBefore} before the first touch, ${audioAfter} after`);

    // The last won level waits on the settle screen for the player's choice; once what it paid is
    // saved, look.
    await waitIn(page, `level ${LEVELS} on the table and saved`, 60,
      (n) => { const s = Module.popfold.status; return s.level === n && s.onTable && s.storeSaved === s.storeRevision; }, LEVELS);
    const frame = (await status(page)).frame;
    await waitIn(page, 'the settle screen comes up', 60, (f) => Module.popfold.status.frame >= f + 90, frame);
    const shot = await page.screenshot({ path: shotPath });
    const variety = await imageVariety(page, shot);
    check('a screenshot shows the game, not one flat colour', variety.colours >= 24 && variety.spread >= 8,
      `${variety.colours} colours, brightness spread ${variety.spread.toFixed(1)}, ${shotPath}`);

    const sizes = [...server.sent.entries()];
    const download = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);

    await page.goto(server.url, { timeout: 60000 });
    await waitIn(page, 'the reloaded game puts a level on the table', 90, () => Module.popfold.status.onTable === true);
    const reloaded = await status(page);
    check('after a reload the game starts on the level it reached', reloaded.level === LEVELS, `level ${reloaded.level}`);
    // A hidden page pauses the game: the store saves and goes to the page's storage at once.
    const before = await status(page);
    await page.evaluate(() => {
      window.setPageHidden = (hidden) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      window.setPageHidden(true);
    });
    await waitIn(page, 'a hidden page pauses the game and saves', 30,
      (r) => { const s = Module.popfold.status; return s.paused && s.storeRevision > r && s.storeSaved === s.storeRevision; }, before.storeRevision);
    await page.evaluate(() => window.setPageHidden(false));
    await waitIn(page, 'a visible page resumes the game', 30, () => Module.popfold.status.paused === false);
    check('a hidden page pauses the game and saves it; shown again it resumes', true);
    // The frame time of a slide at the browser's own pace: the autoplayer straight into the game
    // (no relay), on real time.
    await page.goto(server.url + '?autoplay&levels=1', { timeout: 60000 });
    await waitIn(page, 'a level autoplayed at the browser\'s pace', 180, () => document.body.dataset.state === 'done');
    const paced = await status(page);
    check('the page reported no errors', problems.length === 0, problems.slice(0, 3).join(' | '));

    const mb = (b) => (b / 1024 / 1024).toFixed(2) + ' MB';
    console.log(`browser: first frame with level 1 on the table after ${played.firstTableMs.toFixed(0)} ms`);
    const per = (total, s) => (total / Math.max(1, s.slideFrames)).toFixed(1);
    console.log(`browser: frame time during a slide: mean ${per(paced.slideIntervalMs, paced)} ms, ` +
      `max ${paced.slideIntervalMaxMs.toFixed(1)} ms over ${paced.slideFrames} frames; the game's own work ` +
      `(step and GL calls) mean ${per(paced.slideWorkMs, paced)} ms, max ${paced.slideWorkMaxMs.toFixed(1)} ms (software WebGL)`);
    console.log(`browser: first download ${mb(download)} gzipped (${sizes.map(([p, b]) => `${p} ${mb(b)}`).join(', ')})`);
    check('the first download is at most 4 MB gzipped', download <= MAX_DOWNLOAD, mb(download));
  } finally {
    await browser.close();
    await server.close();
  }
}

main().then(() => {
  console.log(`browser: ${results.length} passed, 0 failed`);
}, (err) => {
  console.error(`browser test failed: ${err.message}`);
  process.exitCode = 1;
});
