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

// Where the page shows an interface part, in CSS pixels (the game's pixels
// are the drawable's, origin bottom-left).
async function locate(name) {
  const spot = await call('babycare_locate', name);
  if (spot.error) return null;
  const css = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  return { x: (spot.x * css[0]) / spot.width, y: ((spot.height - spot.y) * css[1]) / spot.height, spot };
}

// A finger's tap on an object once it stands still (forms slide in) and has
// had time to grow in (their centres stay put meanwhile): held a quarter of a
// second, so the game sees it in more than one frame.
async function tap(name, seconds = 20) {
  let last = null;
  const at = await waitFor(`${name} on screen, at rest`, async () => {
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
  await sleep(500);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(250);  // frames are far apart in a software-rendered browser
  await page.touchscreen.touchEnd();
  return at;
}

// Colour statistics of what the page shows (its screenshot, decoded by the page).
async function pictureStats(file) {
  const png = await page.screenshot({ encoding: 'base64' });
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

async function expectRoomDrawn(file) {
  const picture = await pictureStats(file);
  assert.ok(picture.darkShare < 0.2, `the room is drawn, not black (${(100 * picture.darkShare).toFixed(0)}% dark)`);
  assert.ok(picture.colours > 60, `the room has a picture (${picture.colours} colours)`);
}

test('the loader comes up and Start leads into the drawn room', async () => {
  await openPage();
  const start = await tap('Loader_Start');
  assert.equal(start.spot.width, viewport.width * viewport.deviceScaleFactor, 'the canvas is at the device pixel ratio');
  assert.equal(start.spot.height, viewport.height * viewport.deviceScaleFactor);
  await waitFor('the room', async () => !(await call('babycare_inspect', 'Button_Milk.Object.active')).error);
  await sleep(1500);  // the loading panel's fade
  await expectRoomDrawn();
});

// Upright, the room's side buttons (milk, shop) fall outside the screen: the
// room is played turned.
test('the page follows the phone turning', async () => {
  await page.setViewport(turned);
  const spot = await waitFor('the canvas to turn', async () => {
    const s = await call('babycare_locate', 'Form_Daily/Button_Form_Ok');
    return !s.error && s.width === turned.width * turned.deviceScaleFactor ? s : null;
  }, 10);
  assert.equal(spot.height, turned.height * turned.deviceScaleFactor);
  // The day's reward form greets a first start; it closes with its x.
  await tap('Form_Daily/Button_Form_Ok');
  await waitFor('the form to close', async () => (await locate('Form_Daily/Button_Form_Ok')) === null, 10);
  await waitFor('the milk button', () => locate('Button_Milk'));
  await sleep(1000);
  await expectRoomDrawn(process.env.BABYCARE_WEB_SCREENSHOT);
});

const milkLabel = async () => Number((await call('babycare_inspect', 'Milk_Text.Label.text')).value);
const storeSyncs = () => page.evaluate(() => window.babycareStoreSyncs || 0);

// The milk button and Yes; the stock on screen falls by one.
async function feed() {
  const milk = await milkLabel();
  assert.ok(Number.isInteger(milk) && milk > 0, `there is milk to give (${milk})`);
  await sleep(500);  // a button answers once it has grown back
  await tap('Button_Milk');
  // The question comes with a native ad; in the browser the host shows its
  // labelled placeholder over it, closed by its own control.
  await tap('HostNative/Card/Close');
  await waitFor('the placeholder to close', async () => (await locate('HostNative/Card/Close')) === null, 5);
  await tap('Button_Yes');
  await waitFor('the stock to fall', async () => (await milkLabel()) === milk - 1, 10);
  return milk - 1;
}

test('a feeding by touch uses up a bottle, past the host\'s ad placeholder', async () => {
  milkAfterFeeding = await feed();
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

test('the back gesture in the room closes the game after saving', async () => {
  await tap('Form_Daily/Button_Form_Ok', 3).catch(() => {});  // shown once a day
  await waitFor('the room', () => locate('Button_Milk'));
  const syncs = await page.evaluate(() => window.babycareStoreSyncs || 0);
  await page.goBack();  // the phone's back gesture walks the page's history
  await waitFor('the game to close', () => page.evaluate(() => window.babycareHasClosed === true), 10);
  await waitFor('the quit to reach IndexedDB', () => page.evaluate((n) => (window.babycareStoreSyncs || 0) > n, syncs), 10);
  assert.equal(page.url(), url, 'the page stays');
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
