// A visit between two pages of the browser build, over WebRTC, in headless
// Chromium: the host's room code, a guest joining by it, both babies in
// their owners' names, a move mirrored, a third page refused, leaving by the
// button and by closing the tab (the back gesture asking first). The pages meet through scripts/web_serve.py.
//
// WebRTC here must send on loopback only: the test refuses to run unless the
// machine it sees has no network interface but loopback (a network
// namespace of its own: scripts/test_web_visit.sh makes one and runs it).
// Chromium offers its loopback address as a candidate only when asked to
// (--allow-loopback-in-peer-connection) and once a page may use media
// devices (a fake microphone, asked for by the test).
//
//   scripts/test_web_visit.sh
// Environment: BABYCARE_WEB_OUT (default ../../build/web), CHROMIUM (default
// /usr/bin/chromium), BABYCARE_WEB_VISIT_SCREENSHOT (write the two pages in
// a visit there, side by side).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { GamePage, sleep, waitFor } from './game_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.join(here, '..', '..');
const webOut = path.resolve(process.env.BABYCARE_WEB_OUT || path.join(checkout, 'build', 'web'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const kLoadSeconds = 90;
const kHintDisconnected = 'Other player disconnected.';
const kHintRoomFull = 'This room already has a visitor.';

let server, url, browser, profile;
const contexts = [];

function onlyLoopback() {
  const names = Object.keys(os.networkInterfaces());
  return names.length > 0 && names.every((name) => name === 'lo');
}

// The page's server on 127.0.0.1, any free port; resolves with its address.
function startServer() {
  const child = spawn('/usr/bin/python3', [path.join(checkout, 'scripts', 'web_serve.py'), '--port', '0',
                                          '--bind', '127.0.0.1', '--root', webOut], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      const found = line.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) resolve({ child, url: found[1] });
    });
    child.on('exit', (code) => reject(new Error(`the page's server stopped (status ${code})`)));
  });
}

before(async () => {
  assert.ok(onlyLoopback(), `this test sends WebRTC on loopback only: run it in a namespace with loopback alone ` +
            `(scripts/test_web_visit.sh); interfaces seen: ${Object.keys(os.networkInterfaces()).join(', ')}`);
  assert.ok(fs.existsSync(path.join(webOut, 'babycare.wasm')), `no build in ${webOut}: run scripts/web.sh`);
  ({ child: server, url } = await startServer());
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'babycare-chromium-visit-'));
  const args = ['--headless', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-gpu-sandbox', '--disable-quic', '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
                `--user-data-dir=${profile}`, '--allow-loopback-in-peer-connection',
                '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
                '--disable-features=WebRtcHideLocalIpsWithMdns',
                // Pages in the background keep their frames: two players, one screen.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, args, headless: true, userDataDir: profile,
                                     protocolTimeout: 120000 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A player on a device of their own: a fresh browser context (its own store).
async function player(label) {
  const context = await browser.createBrowserContext();
  contexts.push(context);
  const game = new GamePage(await context.newPage(), label);
  await game.page.setViewport(viewport);
  await game.open(url, kLoadSeconds);
  // Media access lets Chromium offer the page's (loopback) address to WebRTC.
  await game.page.evaluate(async () => {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    stream.getTracks().forEach((track) => track.stop());
  });
  await game.enterRoom();
  return game;
}

const visiting = async (game) => (await game.get('Main.Invite.connectionEstablished')) === true;
const hint = async (game) => (await game.get('Network_Hint.Object.active'))
  ? game.get('Network_Hint_Text.Label.text') : '';

async function hostRoom(game) {
  await game.tap('Button_Invitation');
  await game.tap('Button_Host');
  return waitFor('the room code', async () => {
    const code = await game.get('Invite_Code.Label.text');
    const found = typeof code === 'string' && code.match(/[A-HJ-NP-Z2-9]{5}/);
    return found ? found[0] : null;
  }, 10);
}

// Types `code` into the invite form and presses Connect: when it was pressed.
// A room reloaded after a visit may greet with the rating form first.
async function joinRoom(game, code) {
  if (!(await game.locate('Connect_Adress')) && !(await game.locate('Button_Join'))) {
    await game.tap('Form_Rating/Button_Form_Ok', 4).catch(() => {});
    await waitFor('the rating form to close', async () => (await game.locate('Form_Rating/Button_Form_Ok')) === null, 10);
    await sleep(1000);  // the room's buttons grow back in
    await game.tap('Button_Invitation');
  }
  if (!(await game.locate('Connect_Adress'))) await game.tap('Button_Join');  // the form's join step
  await game.tap('Connect_Adress');
  await waitFor('the keyboard', async () => (await game.get('Main.Connect.keyboardOpen')) === true, 5);
  await game.page.keyboard.type(code.toLowerCase());  // typed as a player might
  await game.page.keyboard.press('Enter');
  await waitFor('the address taken', async () => (await game.get('Main.Connect.address')) === code.toLowerCase(), 5);
  return game.tap('Button_Connect');
}

const figures = {};
let host, guest, code;

test('a guest joins the host\'s room by its code and both rooms show both babies', async () => {
  host = await player('host');
  guest = await player('guest');
  code = await hostRoom(host);
  const pressed = await joinRoom(guest, code);
  await waitFor('both rooms in a visit', async () => (await visiting(host)) && (await visiting(guest)), 20);
  for (const game of [host, guest])
    await waitFor(`${game.label}: both babies`, async () =>
      (await game.get('Baby_Host.Object.active')) && (await game.get('Baby_Guest.Object.active')), 5);
  figures.connectMs = Date.now() - pressed;
  // Each baby wears its owner's name, on both screens.
  const names = {
    host: (await host.call('babycare_prefs')).Name_Pref ?? 'Baby',
    guest: (await guest.call('babycare_prefs')).Name_Pref ?? 'Baby',
  };
  for (const game of [host, guest]) {
    assert.equal(await game.get('Baby_Host_Name.Text3D.text'), names.host, `${game.label} names the host's baby`);
    assert.equal(await game.get('Baby_Guest_Name.Text3D.text'), names.guest, `${game.label} names the guest's baby`);
  }
  assert.equal(await guest.get('Invite_Code.Label.text'), '', 'the guest hosts nothing');
  if (process.env.BABYCARE_WEB_VISIT_SCREENSHOT) {
    await sleep(1500);  // the babies' camera settles
    await sideBySide(process.env.BABYCARE_WEB_VISIT_SCREENSHOT);
  }
});

// A touch on the floor steers the guest's own baby; the host's copy of it
// follows to the same spot. Timed from the finger coming down to the host
// page holding the move, watched in that page each animation frame: both
// pages' frames and the link between them.
test('a move on the guest is mirrored on the host', async () => {
  assert.ok(host && (await visiting(host)), 'runs after the join');
  const floor = await guest.locate('Floor');
  assert.ok(floor, 'the floor shows');
  const delays = [];
  for (const share of [-0.25, 0.2, -0.15, 0.25, -0.2]) {
    const changed = await host.watchChange('Main.Invite.peerDestination');
    const down = Date.now();
    await guest.touch({ x: floor.x + share * floor.gameWidthCss, y: floor.y });
    const seen = await Promise.race([changed(), sleep(10000).then(() => null)]);
    assert.ok(seen, 'the host saw the move');
    delays.push(seen - down);
    await sleep(600);
  }
  delays.sort((a, b) => a - b);
  const frameMs = async (game) => (await game.page.evaluate(() => window.babycareFrameStats())).meanIntervalMs.toFixed(0);
  figures.frames = `frames ${await frameMs(guest)} ms apart on the guest, ${await frameMs(host)} ms on the host`;
  figures.moveMs = `median ${delays[2]} (${delays[0]} to ${delays[4]})`;
  // The host's copy walks to where the guest sent its own baby.
  const xyz = (v) => (Array.isArray(v) ? v : [v.x, v.y, v.z]);
  const sent = xyz(await host.get('Main.Invite.peerDestination'));
  await waitFor('the copy to arrive', async () => {
    const at = await host.get('Baby_Guest.Transform.position');
    return at && Math.hypot(xyz(at)[0] - sent[0], xyz(at)[2] - sent[2]) < 0.3;
  }, 15);
});

test('a third page is refused and the visit goes on', async () => {
  assert.ok(code, 'runs after the join');
  const third = await player('third');
  try {
    await joinRoom(third, code);
    await waitFor('the refusal', async () => (await hint(third)) === kHintRoomFull, 15);
    assert.equal(await visiting(third), false);
    assert.equal(await visiting(host), true);
    assert.equal(await visiting(guest), true);
  } finally {
    await third.page.close();
  }
});

test('leaving by the button tells the host, which hosts on', async () => {
  assert.ok(await visiting(guest), 'runs during the visit');
  await guest.tap('Button_Disconnect');
  await guest.tap('Button_Disconnect_Ok');
  await waitFor('the host to hear of it', async () => !(await visiting(host)), 10);
  await waitFor('the notice on the host', async () => (await hint(host)) === kHintDisconnected, 10);
  assert.equal(await visiting(guest), false);
  assert.equal(await host.get('Baby_Main.Object.active'), true, 'the host\'s own baby is back');
  await waitFor('the same code shown again', async () => ((await host.get('Invite_Code.Label.text')) || '').includes(code), 10);
});

test('the back gesture asks first; closing the tab ends the visit on the other side', async () => {
  assert.ok(code, 'runs after the join');
  await joinRoom(guest, code);
  await waitFor('a second visit', async () => (await visiting(host)) && (await visiting(guest)), 20);
  // The phone's back gesture asks first, as the Leave button does.
  await guest.page.goBack();
  await waitFor('the disconnect form', () => guest.locate('Button_Disconnect_Ok'), 10);
  assert.equal(await visiting(host), true, 'asking is not leaving');
  await guest.page.close({ runBeforeUnload: false });
  await waitFor('the host to hear of it', async () => !(await visiting(host)), 10);
  await waitFor('the notice on the host', async () => (await hint(host)) === kHintDisconnected, 10);
  console.log(`visit figures on loopback: Connect to both babies shown ${figures.connectMs} ms, ` +
              `a move's delay ${figures.moveMs} ms; ${figures.frames}`);
});

// The two pages in one picture, host left, guest right.
async function sideBySide(file) {
  const shots = await Promise.all([host, guest].map((g) => g.page.screenshot({ encoding: 'base64' })));
  const sheet = await browser.newPage();
  try {
    await sheet.setViewport({ width: viewport.width * 2 + 12, height: viewport.height });
    await sheet.setContent(`<body style="margin:0;background:#333;display:flex;gap:12px">
      ${shots.map((s) => `<img src="data:image/png;base64,${s}" width=${viewport.width} height=${viewport.height}>`).join('')}
      </body>`, { waitUntil: 'load' });
    fs.writeFileSync(file, await sheet.screenshot());
  } finally {
    await sheet.close();
  }
}
