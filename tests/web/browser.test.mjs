// The browser build played in headless Chromium at a phone's viewport: the
// "turn your phone" card upright and the game turned, the loader, the room,
// a feeding by touch, the store across a reload, install and offline play,
// an update, the back gesture, two fingers and a hidden page in a
// mini-game, and a desktop window's letterboxed view. The page is served as
// players get it (scripts/web_serve.py, from a copy of the build). Real
// waits throughout (under virtual time the canvas stays black).
//
//   node --test browser.test.mjs
// Environment: BABYCARE_WEB_OUT (default ../../build/web), CHROMIUM (default
// /usr/bin/chromium), BABYCARE_WEB_SCREENSHOT (write the room's picture there).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const webOut = process.env.BABYCARE_WEB_OUT || path.join(here, '..', '..', 'build', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone upright, then turned (the room's buttons all show on a landscape screen).
const viewport = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const turned = { ...viewport, width: viewport.height, height: viewport.width };
const kLoadSeconds = 90;  // the wasm compiles in a software-rendered browser on a busy machine

// --- the page's own server, on the loopback address only ----------------------
const serveScript = path.join(here, '..', '..', 'scripts', 'web_serve.py');
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}
// Serves `folder` on 127.0.0.1:`port`; resolves once it listens.
function serve(folder, port) {
  const child = spawn('/usr/bin/python3', [serveScript, '--root', folder, '--port', String(port), '--bind', '127.0.0.1'],
                      { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BABYCARE_WEB_QUIET: '1' } });
  return new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
    child.stdout.on('data', (text) => { if (String(text).includes('serving')) resolve(child); });
  });
}
function stopServing(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) { resolve(); return; }
    child.removeAllListeners('exit');
    child.once('exit', () => resolve());
    child.kill();
  });
}

let server, browser, page, url, profile, served, port;

// Debian's chromium, headless, rendering WebGL2 in software, with a fresh
// profile and nothing that calls out.
async function launch(extraArgs = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'babycare-chromium-'));
  const args = ['--headless', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-gpu-sandbox', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--no-default-browser-check', '--mute-audio',
                `--user-data-dir=${folder}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const launched = await puppeteer.launch({ executablePath: chromium, args, headless: true, userDataDir: folder,
                                            protocolTimeout: 120000 });
  return { browser: launched, profile: folder };
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webOut, 'babycare.wasm')), `no build in ${webOut}: run scripts/web.sh`);
  // A copy: the update test changes the build it serves.
  served = fs.mkdtempSync(path.join(os.tmpdir(), 'babycare-page-'));
  fs.cpSync(path.resolve(webOut), served, { recursive: true });
  port = await freePort();
  server = await serve(served, port);
  url = `http://127.0.0.1:${port}/`;
  ({ browser, profile } = await launch());
  page = await browser.newPage();
  page.on('pageerror', (error) => console.log('page error:', error.message));
  page.on('console', (message) => { if (message.type() === 'error') console.log('page:', message.text()); });
  await page.setViewport(viewport);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await stopServing(server);
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  if (served) fs.rmSync(served, { recursive: true, force: true });
});

// --- talking to the game through the page --------------------------------------
const call = (name, ...args) => page.evaluate((n, a) => {
  return JSON.parse(Module.ccall(n, 'string', a.map(() => 'string'), a));
}, name, args);
const prefs = () => call('babycare_prefs');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, probe, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

async function openPage() {
  await page.goto(url, { waitUntil: 'load' });
  await waitFor('the loader', () => page.evaluate(() => window.babycareReady === true), kLoadSeconds);
}

// The canvas's box on the page, in CSS pixels, and its drawable's size.
const canvasBox = () => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  return { left: box.left, top: box.top, width: box.width, height: box.height,
           drawableWidth: canvas.width, drawableHeight: canvas.height };
});

// The game is drawn in the largest centred 16:9 area of the canvas, black
// bands beside it; the game's pixels are that area's, origin bottom-left.
// `spot` is an answer of babycare_locate; CSS pixels, origin top-left.
function toCss(spot, box, x, yUp) {
  const scaleX = box.width / spot.drawableWidth, scaleY = box.height / spot.drawableHeight;
  return { x: box.left + (spot.left + x) * scaleX, y: box.top + (spot.drawableHeight - spot.bottom - yUp) * scaleY };
}
function gameAreaCss(spot, box) {
  const topLeft = toCss(spot, box, 0, spot.height), bottomRight = toCss(spot, box, spot.width, 0);
  return { x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x, height: bottomRight.y - topLeft.y };
}

// Where the page shows an interface part, in CSS pixels.
async function locate(name) {
  const spot = await call('babycare_locate', name);
  if (spot.error) return null;
  const box = await canvasBox();
  return { ...toCss(spot, box, spot.x, spot.y), spot, box };
}

// Where an object shows once it stands still (forms slide in); a picture of
// the page when it never does.
async function atRest(name, seconds = 20) {
  let last = null;
  return waitFor(`${name} on screen, at rest`, async () => {
    const now = await locate(name);
    const still = now && last && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5;
    last = now;
    if (!still) await sleep(150);
    return still ? now : null;
  }, seconds).catch(async (error) => {
    const picture = path.join(os.tmpdir(), `babycare-no-${name.replace(/\W/g, '_')}.png`);
    await page.screenshot({ path: picture });
    throw new Error(`${error.message} (the page: ${picture})`);
  });
}

// A finger's tap on an object at rest, once it has had time to grow in
// (its centre stays put meanwhile): held a quarter of a second, so the game
// sees it in more than one frame.
async function tap(name, seconds = 20) {
  const at = await atRest(name, seconds);
  await sleep(500);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(250);  // frames are far apart in a software-rendered browser
  await page.touchscreen.touchEnd();
  return at;
}

// Colour statistics of what the page shows (its screenshot, decoded by the
// page), or of the part `clip` (CSS pixels) of it.
async function pictureStats(file, clip) {
  const png = await page.screenshot({ encoding: 'base64', ...(clip ? { clip } : {}) });
  if (file) fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      colours.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 30) dark += 1;
    }
    return { width: image.width, height: image.height, colours: colours.size, darkShare: dark / (pixels.length / 4) };
  }, png);
}

// --- the tests, in the order a player meets them ------------------------------
let milkAfterFeeding;

async function expectRoomDrawn(file, clip) {
  const picture = await pictureStats(file, clip);
  assert.ok(picture.darkShare < 0.2, `the room is drawn, not black (${(100 * picture.darkShare).toFixed(0)}% dark)`);
  assert.ok(picture.colours > 60, `the room has a picture (${picture.colours} colours)`);
}

const turnCardShown = () => page.evaluate(() => {
  const card = document.getElementById('turn');
  return getComputedStyle(card).display !== 'none' && window.babycareTurnCardShown === true;
});

// A phone held upright shows the card over the paused game (the frames go
// on, the game's time does not); turned, the game fills the screen and plays.
test('upright, a phone shows the "turn your phone" card; turned, the game fills the screen and plays', async () => {
  await openPage();
  await waitFor('the turn card', turnCardShown, 10);
  const card = await pictureStats(process.env.BABYCARE_WEB_TURN_SCREENSHOT);
  assert.ok(card.darkShare < 0.05, `the card covers the page (${(100 * card.darkShare).toFixed(0)}% dark)`);
  const text = await page.evaluate(() => document.getElementById('turn').innerText);
  assert.match(text, /Turn your phone/);

  await page.setViewport(turned);
  await waitFor('the card to go', async () => !(await turnCardShown()), 10);
  const spot = await waitFor('the canvas to turn', async () => {
    const s = await call('babycare_locate', 'Loader_Start');
    return !s.error && s.drawableWidth === turned.width * turned.deviceScaleFactor ? s : null;
  }, 10);
  assert.equal(spot.drawableHeight, turned.height * turned.deviceScaleFactor, 'the canvas is at the device pixel ratio');
  // A turned phone is about the game's shape: the game fills it.
  assert.deepEqual([spot.width, spot.height], [spot.drawableWidth, spot.drawableHeight]);
  await tap('Loader_Start');
  await waitFor('the room after the tap on Start', async () =>
    !(await call('babycare_inspect', 'Button_Milk.Object.active')).error);
  await sleep(1500);  // the loading panel's fade
  await expectRoomDrawn();
  // The whole landscape view shows: its side buttons too.
  const box = await canvasBox();
  for (const name of ['Button_Milk', 'Button_Shop', 'Button_About']) {
    const at = await waitFor(name, () => locate(name), 5);
    assert.ok(at.x > 0 && at.x < box.width && at.y > 0 && at.y < box.height,
              `${name} within the game (${at.x.toFixed(0)}, ${at.y.toFixed(0)})`);
  }
  // Upright again: the card, the game held; turned back, it goes on.
  await page.setViewport(viewport);
  await waitFor('the card again', turnCardShown, 10);
  await page.setViewport(turned);
  await waitFor('the card to go again', async () => !(await turnCardShown()), 10);
});

test('the day\'s reward form closes with its button and the room is drawn', async () => {
  // The day's reward form greets a first start.
  await tap('Form_Daily/Button_Form_Ok');
  await waitFor('the form to close', async () => (await locate('Form_Daily/Button_Form_Ok')) === null, 10);
  await waitFor('the milk button', () => locate('Button_Milk'));
  await sleep(1000);
  await expectRoomDrawn(process.env.BABYCARE_WEB_SCREENSHOT);
});

const milkLabel = async () => Number((await call('babycare_inspect', 'Milk_Text.Label.text')).value);
const storeSyncs = () => page.evaluate(() => window.babycareStoreSyncs || 0);

// The milk button and Yes; the stock on screen falls by one. The question
// comes with a native ad: on the desktop and in the browser, the host's
// labelled strip in a corner, which blocks nothing (Yes is pressed while it
// shows). Returns the stock left.
async function feed() {
  const milk = await milkLabel();
  assert.ok(Number.isInteger(milk) && milk > 0, `there is milk to give (${milk})`);
  await sleep(500);  // a button answers once it has grown back
  await tap('Button_Milk');
  await waitFor('the native ad strip', () => locate('HostNative'), 5);
  await tap('Button_Yes');
  await waitFor('the stock to fall', async () => (await milkLabel()) === milk - 1, 10);
  return milk - 1;
}

test('a feeding by touch uses up a bottle; the host\'s ad strip beside it closes on a tap', async () => {
  milkAfterFeeding = await feed();
  await tap('HostNative');
  await waitFor('the strip to close', async () => (await locate('HostNative')) === null, 5);
});

test('hiding the page pauses and saves the game; showing it goes on', async () => {
  assert.ok(milkAfterFeeding !== undefined, 'runs after the feeding');
  assert.notEqual((await prefs()).Milk_Pref, milkAfterFeeding, 'the stock is not saved before the pause');
  const syncs = await storeSyncs();
  const other = await browser.newPage();  // another app comes to the front
  await other.bringToFront();
  try {
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    assert.equal((await prefs()).Milk_Pref, milkAfterFeeding, 'saved as the page hid');
    await waitFor('the save to reach IndexedDB', async () => (await storeSyncs()) > syncs, 10);
  } finally {
    await page.bringToFront();
    await other.close();
  }
  const frames = (await page.evaluate(() => window.babycareFrameStats())).frames;
  await waitFor('frames again', async () => (await page.evaluate(() => window.babycareFrameStats())).frames > frames + 10, 10);
  // What the game does next is not yet saved: the reload below must keep it.
  milkAfterFeeding = await feed();
});

test('the page plays at a steady frame rate', async () => {
  await page.evaluate(() => window.babycareResetFrameStats());
  await sleep(5000);
  const stats = await page.evaluate(() => window.babycareFrameStats());
  console.log(`frames: ${stats.frames} in 5 s, ${stats.meanWorkMs.toFixed(2)} ms of work each, ` +
              `${stats.meanIntervalMs.toFixed(2)} ms apart (${(1000 / stats.meanIntervalMs).toFixed(1)} fps)`);
  assert.ok(stats.frames > 50, `the loop runs (${stats.frames} frames in 5 s)`);
});

test('a reload finds the store kept', async () => {
  assert.ok(milkAfterFeeding !== undefined, 'runs after the feeding');
  // Reloading hides the page first: the game saves as a phone app sent away.
  await openPage();
  const kept = await prefs();
  assert.equal(kept.Milk_Pref, milkAfterFeeding, JSON.stringify(kept));
  assert.equal(kept.Game_First_Start, 1, 'not a first start again');
  await tap('Loader_Start');
  await waitFor('the room', async () => !(await call('babycare_inspect', 'Button_Milk.Object.active')).error);
  await waitFor('the kept stock on screen', async () => (await milkLabel()) === milkAfterFeeding, 10);
});

// --- installed and offline ------------------------------------------------------
const manifestOf = () => page.evaluate(async () => {
  const link = document.querySelector('link[rel="manifest"]');
  return link ? (await fetch(link.href)).json() : null;
});
const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('babycare-')));

test('the page installs: a manifest, and a service worker that keeps the build', async () => {
  const manifest = await manifestOf();
  assert.ok(manifest, 'the page names its manifest');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  const purposes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
  for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable'])
    assert.ok(purposes.includes(wanted), `an icon ${wanted} (${purposes.join(', ')})`);
  for (const icon of manifest.icons) {
    const answer = await page.evaluate(async (src) => {
      const response = await fetch(src);
      const bitmap = await createImageBitmap(await response.blob());
      return { type: response.headers.get('Content-Type'), width: bitmap.width };
    }, icon.src);
    assert.deepEqual([answer.type, `${answer.width}x${answer.width}`], ['image/png', icon.sizes], icon.src);
  }
  await waitFor('the service worker', () => page.evaluate(() => window.babycareWorkerReady === true), 30);
  const build = await page.evaluate(() => navigator.serviceWorker.controller ? 'controlled' : 'not yet');
  const names = await cacheNames();
  assert.equal(names.length, 1, `one cache of this build (${names.join(', ')}; the page is ${build})`);
  const kept = await page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname), names[0]);
  for (const file of ['/', '/babycare.js', '/babycare.wasm', '/babycare.data', '/manifest.webmanifest'])
    assert.ok(kept.includes(file), `${file} is kept (${kept.join(', ')})`);
  assert.ok(!kept.some((file) => file.includes('babycare-sim')), 'no runner for node beside the page');
});

test('with the server stopped the page still loads and plays', async () => {
  const milk = (await prefs()).Milk_Pref;
  await stopServing(server);
  try {
    await openPage();
    assert.equal((await prefs()).Milk_Pref, milk, 'the store as it was');
    await tap('Loader_Start');
    await waitFor('the room, offline', async () => !(await call('babycare_inspect', 'Button_Milk.Object.active')).error, 30);
    await waitFor('the kept stock on screen', async () => (await milkLabel()) === milk, 10);
  } finally {
    server = await serve(served, port);
  }
});

// A new build on the server: the worker takes it whole, drops the old
// cache, the page says so once, and the store is left as it was.
test('a new build replaces the cached one and the page says "updated"; the store stays', async () => {
  const milk = (await prefs()).Milk_Pref;
  const [oldCache] = await cacheNames();
  const oldBuild = oldCache.slice('babycare-'.length);
  const newBuild = 'n' + oldBuild.slice(1);
  for (const file of ['index.html', 'service_worker.js']) {
    const where = path.join(served, file);
    fs.writeFileSync(where, fs.readFileSync(where, 'utf8').replaceAll(oldBuild, newBuild));
    fs.rmSync(where + '.gz', { force: true });
  }
  await openPage();  // the old build still, while the worker fetches the new one
  await waitFor('the new build\'s cache alone', async () => {
    const names = await cacheNames();
    return names.length === 1 && names[0] === `babycare-${newBuild}`;
  }, 60);
  await openPage();
  assert.equal(await page.evaluate(() => window.babycareUpdated === true), true, 'the page tells of the update');
  assert.match(await page.evaluate(() => document.getElementById('note').textContent), /Updated/);
  assert.equal((await prefs()).Milk_Pref, milk, 'the store untouched by the update');
  await openPage();
  assert.notEqual(await page.evaluate(() => window.babycareUpdated === true), true, 'said once');
});

test('a second tab on the same store says the game is open elsewhere and never starts', async () => {
  const second = await browser.newPage();
  try {
    await second.setViewport(viewport);
    await second.goto(url, { waitUntil: 'load' });
    const closed = await waitFor('the second tab to give up', () => second.evaluate(() =>
      window.babycareHasClosed ? document.getElementById('closed').innerText : null), kLoadSeconds);
    assert.match(closed, /already open in another tab/);
    assert.notEqual(await second.evaluate(() => window.babycareReady), true, 'the second game never ran');
  } finally {
    await second.close();
  }
  await page.bringToFront();
  assert.equal((await prefs()).Milk_Pref, milkAfterFeeding, 'the first tab plays on with its store');
});

// The phone's back gesture walks the page's history; the page hands it to
// the game as its back key.
const hidden = async (name) => (await locate(name)) === null;
const hasClosed = () => page.evaluate(() => window.babycareHasClosed === true);

test('the back gesture closes the open form first, and from the bare room leaves the page', async () => {
  // The game opened from another page, as a player comes from a link.
  await page.goto('about:blank');
  await openPage();
  await tap('Loader_Start');
  await waitFor('the room', async () => !(await call('babycare_inspect', 'Button_Milk.Object.active')).error, 30);
  await tap('Form_Daily/Button_Form_Ok', 3).catch(() => {});  // shown once a day
  // A later start may ask for a rating: the back gesture closes that form
  // and leaves the game playing.
  if (await atRest('Form_Rating/Button_Form_Ok', 6).catch(() => null)) {
    await page.goBack();
    await waitFor('the rating form to close', () => hidden('Form_Rating/Button_Form_Ok'), 10);
  }
  // So does the games form, opened by its button in the room.
  await tap('Button_Fun');
  await atRest('Form_Games/Button_Form_Ok', 10);
  await page.goBack();
  await waitFor('the games form to close', () => hidden('Form_Games/Button_Form_Ok'), 10);
  assert.equal(await hasClosed(), false, 'the game plays on while a form closes');
  // From the bare room the back gesture ends the game, which saves first,
  // and the history goes back past the page: the player leaves it.
  await waitFor('the room', () => locate('Button_Milk'));
  const milk = (await prefs()).Milk_Pref;
  // A host placeholder that comes up meanwhile (an interstitial, once the
  // host's cap allows one on a slow run) takes the back gesture first, as on
  // a phone; the next one ends the game.
  const left = () => page.url() !== url;
  for (let presses = 0; presses < 3 && !left(); ++presses) {
    await page.goBack().catch(() => {});
    await waitFor('the page to be left', async () => left(), 6).catch(() => {});
  }
  assert.ok(left(), `the back gesture from the bare room leaves the page (still at ${page.url()})`);
  assert.equal(page.url(), 'about:blank', 'back where the browser was before the game');
  // The store was kept on the way out: the next start finds it.
  await openPage();
  assert.equal((await prefs()).Milk_Pref, milk, 'the stock saved as the game ended');
});

// With nothing before the page in the history, an ended game stays on a
// card that plays again; the history still moves (no page that swallows
// every back).
test('an ended game with nowhere to go back to offers to play again', async () => {
  await page.goto('about:blank');  // one tab at a time plays on the store: this one steps aside
  // A tab opened at the page: nothing before it.
  const session = await browser.target().createCDPSession();
  const { targetId } = await session.send('Target.createTarget', { url });
  const target = await browser.waitForTarget((t) => t.type() === 'page' && t._targetId === targetId);
  const alone = await target.page();
  try {
    // (The tab may still be on its way from its first blank page.)
    await waitFor('the loader', () => alone.evaluate(() => window.babycareReady === true).catch(() => false), kLoadSeconds);
    // The loader's back key ends the game. A browser that keeps its first
    // blank page before ours goes back there; one with nothing before stays
    // on the card.
    await alone.evaluate(() => window.babycareBack()).catch(() => {});  // may leave at once
    await sleep(3000);  // the game ends, and the history goes back where it can
    if (alone.url() !== url) {
      assert.equal(alone.url(), 'about:blank');
      return;
    }
    await waitFor('the card', () => alone.evaluate(() => window.babycareHasClosed === true), 10);
    const card = await alone.evaluate(() => document.getElementById('closed').innerText);
    assert.match(card, /Play again/);
    assert.doesNotMatch(card, /Reload the page/);
    // The back gesture is no longer the game's: the history moves.
    await alone.evaluate(() => history.back());
    await waitFor('the history to move', () => alone.evaluate(() => history.state && history.state.babycare === 'base'), 5);
    await sleep(300);
    assert.equal(await alone.evaluate(() => history.state.babycare), 'base', 'and is not pushed back');
    await alone.evaluate(() => document.getElementById('again').click());
    await waitFor('a new start', () => alone.evaluate(() => window.babycareReady === true && !window.babycareHasClosed)
      .catch(() => false), kLoadSeconds);  // false while the page reloads
  } finally {
    await alone.close();
  }
});

// Each mini-game by touch: its tile in the games form, its start, and its own
// way back to the room (a later room start may greet with the rating form).
const games = [
  { tile: 'Game_2', presses: ['button_start', 'pause', 'button_pause_exit'] },
  { tile: 'Game_3', presses: ['Button Start', 'Button Options', 'Button Home'] },
  { tile: 'Game_4', presses: ['Button_Start', 'Button_Pause', 'Button_Exit'] },
  { tile: 'Button_Jumper', presses: ['StartButton', 'OverExitButton'] },  // no taps: the flyer falls, the result board shows
];

async function backInTheRoom() {
  await waitFor('the room', async () => !(await call('babycare_inspect', 'Button_Milk.Object.active')).error, 30);
  await tap('Form_Rating/Button_Form_Ok', 4).catch(() => {});
}

test('every mini-game opens from its tile, plays by touch and leads back to the room', async () => {
  await openPage();
  await tap('Loader_Start');
  await backInTheRoom();
  for (const game of games) {
    await tap('Button_Fun');
    await tap(game.tile);
    for (const name of game.presses) await tap(name, 30);
    await backInTheRoom();
  }
  await expectRoomDrawn();
});

// --- a mini-game on a phone: two fingers, and a page hidden mid-game ------------
// Touch events with several fingers, as a browser sends them to the canvas:
// `type`, the fingers on the glass after it and those it changed (came,
// moved or lifted), each { x, y, id } in CSS pixels.
function fingers(type, onGlass, changed) {
  return page.evaluate((type, onGlass, changed) => {
    const canvas = document.getElementById('canvas');
    const touch = (f) => new Touch({ identifier: f.id, target: canvas, clientX: f.x, clientY: f.y, pageX: f.x, pageY: f.y });
    canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: onGlass.map(touch),
                                                targetTouches: onGlass.map(touch), changedTouches: changed.map(touch) }));
  }, type, onGlass, changed);
}
const shipHeight = async () => (await call('babycare_inspect', 'ship.Transform.position')).value[1];

test('in the shooter the finger that stays steers when the first lifts, and a hidden page comes back paused', async () => {
  await tap('Button_Fun');
  await tap('Game_2');
  await tap('button_start', 30);
  await waitFor('the game to start', async () => (await call('babycare_inspect', 'main_camera.GameMode.isStarted')).value, 10);
  const box = await canvasBox();
  const x = box.left + box.width * 0.3;
  const first = { x, y: box.top + box.height * 0.3, id: 1 };
  const second = { x: x + 40, y: box.top + box.height * 0.7, id: 2 };
  await fingers('touchstart', [first], [first]);
  await sleep(600);
  const steered = await shipHeight();
  await fingers('touchstart', [first, second], [second]);
  await sleep(600);
  assert.ok(Math.abs((await shipHeight()) - steered) < 0.05, 'a second finger does not take the ship');
  await fingers('touchend', [second], [first]);  // the first finger lifts
  await waitFor('the ship to follow the finger that stayed', async () => (await shipHeight()) < steered - 1, 5);
  const followed = await shipHeight();
  const moved = { ...second, y: box.top + box.height * 0.4 };
  await fingers('touchmove', [moved], [moved]);
  await waitFor('the ship to go on following it', async () => (await shipHeight()) > followed + 1, 5);
  await fingers('touchend', [], [moved]);

  // Another app comes to the front and goes again: the game waits paused.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  await page.bringToFront();
  await other.close();
  await waitFor('the pause form', async () => (await call('babycare_inspect', 'form_pause.Object.active')).value, 10);
  await tap('button_pause_exit', 30);
  await backInTheRoom();
});

// A desktop browser (no touch) keeps the letterboxed game in an upright window.
test('a desktop window upright shows the game between black bands, with no card', async () => {
  await page.goto('about:blank');  // one tab at a time plays on the store
  const desk = await browser.newPage();
  try {
    await desk.setViewport({ width: 500, height: 800, deviceScaleFactor: 1 });
    await desk.goto(url, { waitUntil: 'load' });
    await waitFor('the loader', () => desk.evaluate(() => window.babycareReady === true), kLoadSeconds);
    await sleep(1000);
    assert.equal(await desk.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    const spot = await desk.evaluate(() => JSON.parse(Module.ccall('babycare_locate', 'string', ['string'], ['Loader_Start'])));
    assert.equal(spot.width, 500, 'the game spans the width');
    assert.ok(Math.abs(spot.width / spot.height - 16 / 9) < 0.01, `16:9 (${spot.width}x${spot.height})`);
    assert.ok(spot.bottom > 100, 'bands above and below');
  } finally {
    await desk.close();
  }
});

test('a browser without WebGL2 is told that the game cannot start', async () => {
  const bare = await launch(['--disable-3d-apis']);
  try {
    const other = await bare.browser.newPage();
    await other.goto(url, { waitUntil: 'load' });
    const closed = await waitFor('the page to give up', () => other.evaluate(() =>
      window.babycareHasClosed ? document.getElementById('closed').innerText : null), kLoadSeconds);
    assert.match(closed, /could not start/);
    assert.match(closed, /OpenGL/, 'with the reason');
  } finally {
    await bare.browser.close();
    fs.rmSync(bare.profile, { recursive: true, force: true });
  }
});
