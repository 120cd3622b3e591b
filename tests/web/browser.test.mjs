// The browser build played in headless Chromium at a phone's viewport: the
// loader, the room, a feeding by touch, the store across a reload, and the
// back gesture. Real waits throughout (under virtual time the canvas stays
// black).
//
//   node --test browser.test.mjs
// Environment: BABYCARE_WEB_OUT (default ../../build/web), CHROMIUM (default
// /usr/bin/chromium), BABYCARE_WEB_SCREENSHOT (write the room's picture there).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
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

// --- a static server for the page, on the loopback address only --------------
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, page, url, profile;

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
  server = await serve(path.resolve(webOut));
  url = `http://127.0.0.1:${server.address().port}/`;
  ({ browser, profile } = await launch());
  page = await browser.newPage();
  page.on('pageerror', (error) => console.log('page error:', error.message));
  page.on('console', (message) => { if (message.type() === 'error') console.log('page:', message.text()); });
  await page.setViewport(viewport);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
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

test('the loader comes up and Start leads into the drawn room', async () => {
  await openPage();
  const { spot, box } = await tap('Loader_Start');
  assert.equal(box.drawableWidth, viewport.width * viewport.deviceScaleFactor, 'the canvas is at the device pixel ratio');
  assert.equal(box.drawableHeight, viewport.height * viewport.deviceScaleFactor);
  assert.deepEqual([spot.drawableWidth, spot.drawableHeight], [box.drawableWidth, box.drawableHeight],
                   'the game draws into the whole canvas');
  // Upright, the landscape game spans the width between black bands.
  assert.equal(spot.width, box.drawableWidth);
  assert.ok(Math.abs(spot.width / spot.height - 16 / 9) < 0.01, `16:9 (${spot.width}x${spot.height})`);
  // A touch the page mapped past the bands would miss Start.
  await waitFor('the room after the tap on Start', async () =>
    !(await call('babycare_inspect', 'Button_Milk.Object.active')).error);
  await sleep(1500);  // the loading panel's fade
  const area = gameAreaCss(spot, box);
  await expectRoomDrawn(undefined, area);
  // The whole landscape view shows: its side buttons too.
  for (const name of ['Button_Milk', 'Button_Shop', 'Button_About']) {
    const at = await waitFor(name, () => locate(name), 5);
    assert.ok(at.x > area.x && at.x < area.x + area.width && at.y > area.y && at.y < area.y + area.height,
              `${name} within the game (${at.x.toFixed(0)}, ${at.y.toFixed(0)})`);
  }
  const bands = [{ x: 0, y: 0, width: box.width, height: area.y },
                 { x: 0, y: area.y + area.height, width: box.width, height: box.height - area.y - area.height }];
  for (const band of bands) {
    const picture = await pictureStats(undefined, band);
    assert.ok(picture.darkShare > 0.99, `the band beside the game is black (${(100 * picture.darkShare).toFixed(0)}% dark)`);
  }
});

// Upright, the whole room shows, small between the bands: a player turns
// the phone, and the room is played turned.
test('the page follows the phone turning', async () => {
  await page.setViewport(turned);
  const spot = await waitFor('the canvas to turn', async () => {
    const s = await call('babycare_locate', 'Form_Daily/Button_Form_Ok');
    return !s.error && s.drawableWidth === turned.width * turned.deviceScaleFactor ? s : null;
  }, 10);
  assert.equal(spot.drawableHeight, turned.height * turned.deviceScaleFactor);
  // A turned phone is about the game's shape: the game fills it.
  assert.deepEqual([spot.width, spot.height], [spot.drawableWidth, spot.drawableHeight]);
  // The day's reward form greets a first start; it closes with its x.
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

test('the back gesture closes the open form first, and the game only from the bare room', async () => {
  await tap('Form_Daily/Button_Form_Ok', 3).catch(() => {});  // shown once a day
  // A later start asks for a rating: the back gesture closes that form and
  // leaves the game playing.
  await atRest('Form_Rating/Button_Form_Ok', 10);
  await page.goBack();
  await waitFor('the rating form to close', () => hidden('Form_Rating/Button_Form_Ok'), 10);
  // So does the games form, opened by its button in the room.
  await tap('Button_Fun');
  await atRest('Form_Games/Button_Form_Ok', 10);
  await page.goBack();
  await waitFor('the games form to close', () => hidden('Form_Games/Button_Form_Ok'), 10);
  assert.equal(await hasClosed(), false, 'the game plays on while a form closes');
  // From the bare room the back gesture closes the game, which saves first.
  await waitFor('the room', () => locate('Button_Milk'));
  const syncs = await storeSyncs();
  // A host placeholder that comes up meanwhile (an interstitial, once the
  // host's cap allows one on a slow run) takes the back gesture first, as on
  // a phone; the next one closes the game.
  for (let presses = 0; presses < 3 && !(await hasClosed()); ++presses) {
    await page.goBack();
    await waitFor('the game to close', hasClosed, 6).catch(() => {});
  }
  assert.ok(await hasClosed(), 'the back gesture from the bare room closes the game');
  await waitFor('the quit to reach IndexedDB', async () => (await storeSyncs()) > syncs, 10);
  assert.equal(page.url(), url, 'the page stays');
});

// Each mini-game by touch: its tile in the games form, its start, and its own
// way back to the room (a later room start may greet with the rating form).
const games = [
  { tile: 'Game_2', presses: ['button_start', 'pause', 'button_pause_exit'] },
  { tile: 'Game_3', presses: ['Button Start', 'Button Options', 'Button Home'] },
  { tile: 'Game_4', presses: ['Button_Start', 'Button_Pause', 'Button_Exit'] },
  { tile: 'Button_Jumper', presses: ['StartButton', 'ExitButton'] },  // no taps: the flyer falls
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
