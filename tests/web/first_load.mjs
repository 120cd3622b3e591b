// How long a phone on a slow line waits for the game: the page served from
// FOLDER on the loopback address, in headless Chromium at 640x360 (DPR 2,
// touch) with the network held to DOWN Mbit/s and LATENCY ms and the CPU
// slowed SLOWDOWN times; prints the bytes the page fetched (as sent, so
// compressed where the server compresses) and the seconds from the start to
// the loader's first frame and to the room's.
//
//   node first_load.mjs FOLDER [--plain] [--down 1.6] [--latency 300] [--slowdown 4]
//
// --plain serves the files as they are, with no compression (as a plain
// static server does). A measurement, not a test: it asserts nothing.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const folder = path.resolve(args[0] || path.join(here, '..', '..', 'build', 'web'));
const plain = args.includes('--plain');
const down = option('--down', 1.6), latency = option('--latency', 300), slowdown = option('--slowdown', 4);

function plainServer() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return response.writeHead(404).end();
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    port: server.address().port, stop: () => server.close() })));
}
function pageServer() {
  const child = spawn('/usr/bin/python3', [path.join(here, '..', '..', 'scripts', 'web_serve.py'), '--root', folder, '--port', '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, BABYCARE_WEB_QUIET: '1' } });
  return new Promise((resolve) => child.stdout.on('data', (text) => {
    const m = /:(\d+)\//.exec(String(text));
    if (m) resolve({ port: Number(m[1]), stop: () => child.kill() });
  }));
}

const server = plain ? await plainServer() : await pageServer();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'babycare-load-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
         '--disable-background-networking', '--mute-audio', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions', {
    offline: false, latency, downloadThroughput: (down * 1e6) / 8, uploadThroughput: (0.75 * 1e6) / 8 });
  await client.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  let bytes = 0;
  client.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${server.port}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.babycareFrameStats && window.babycareFrameStats().frames > 0,
                             { timeout: 600000, polling: 100 });
  const loader = (Date.now() - started) / 1000;
  // Into the room: the loader's start, as a player taps it.
  const locate = () => page.evaluate(() => JSON.parse(Module.ccall('babycare_locate', 'string', ['string'], ['Loader_Start'])));
  const spot = await locate();
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const scale = box.width / spot.drawableWidth;
  await page.touchscreen.tap(box.left + (spot.left + spot.x) * scale, box.top + (spot.drawableHeight - spot.bottom - spot.y) * scale);
  await page.waitForFunction(() => !JSON.parse(Module.ccall('babycare_inspect', 'string', ['string'],
                                                            ['Button_Milk.Object.active'])).error,
                             { timeout: 600000, polling: 100 });
  const room = (Date.now() - started) / 1000;
  console.log(JSON.stringify({ folder, compressed: !plain, downMbit: down, latencyMs: latency, cpuSlowdown: slowdown,
                               fetchedMB: +(bytes / 1e6).toFixed(2), loaderSeconds: loader, roomSeconds: room }));
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
