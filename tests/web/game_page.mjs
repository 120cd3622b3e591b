// Driving one page of the browser build, for tests that play several pages
// at once: the game's own functions (apps/desktop/browser_page.h), where an
// object shows on the canvas, and a finger's tap there.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(what, probe, seconds = 20, everyMs = 100) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await sleep(everyMs);
  }
}

export class GamePage {
  constructor(page, label) {
    this.page = page;
    this.label = label;
    page.on('pageerror', (error) => console.log(`${label}: page error:`, error.message));
    page.on('console', (message) => { if (message.type() === 'error') console.log(`${label}:`, message.text()); });
  }

  call(name, ...args) {
    return this.page.evaluate((n, a) => JSON.parse(Module.ccall(n, 'string', a.map(() => 'string'), a)), name, args);
  }

  // A field as the runner's `get` reads it (OBJECT.PART.FIELD); undefined while it is missing.
  async get(fieldPath) {
    const answer = await this.call('babycare_inspect', fieldPath);
    return answer.error ? undefined : answer.value;
  }

  // Where the canvas shows `name`, in CSS pixels; null while it does not.
  async locate(name) {
    const spot = await this.call('babycare_locate', name);
    if (spot.error) return null;
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    // The game's pixels: its area of the drawable, origin bottom-left.
    const sx = box.width / spot.drawableWidth, sy = box.height / spot.drawableHeight;
    const css = (x, yUp) => ({ x: box.left + (spot.left + x) * sx, y: box.top + (spot.drawableHeight - spot.bottom - yUp) * sy });
    return { ...css(spot.x, spot.y), gameWidthCss: spot.width * sx };
  }

  // Where `name` shows once it stands still (forms slide in).
  async atRest(name, seconds = 20) {
    let last = null;
    return waitFor(`${this.label}: ${name} at rest`, async () => {
      const now = await this.locate(name);
      const still = now && last && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5;
      last = now;
      if (!still) await sleep(150);
      return still ? now : null;
    }, seconds).catch(async (error) => {
      const picture = path.join(os.tmpdir(), `babycare-${this.label}-no-${name.replace(/\W/g, '_')}.png`);
      await this.page.screenshot({ path: picture });
      throw new Error(`${error.message} (the page: ${picture})`);
    });
  }

  // A finger on the screen at `at` (CSS pixels), held a quarter of a second
  // so the game sees it in more than one frame; the time it was lifted.
  async touch(at) {
    await this.page.touchscreen.touchStart(at.x, at.y);
    await sleep(250);
    await this.page.touchscreen.touchEnd();
    return Date.now();
  }

  // Starts watching `fieldPath` once per animation frame, in the page; the
  // promise resolves with the time (ms since 1970) its value first changed.
  async watchChange(fieldPath) {
    await this.page.evaluate((p) => {
      const read = () => JSON.stringify(JSON.parse(Module.ccall('babycare_inspect', 'string', ['string'], [p])).value);
      const before = read();
      window.babycareChanged = new Promise((resolve) => {
        const tick = () => (read() !== before ? resolve(Date.now()) : requestAnimationFrame(tick));
        requestAnimationFrame(tick);
      });
    }, fieldPath);
    return () => this.page.evaluate(() => window.babycareChanged);
  }

  async tap(name, seconds = 20) {
    const at = await this.atRest(name, seconds);
    await sleep(500);  // a button answers once it has grown in
    return this.touch(at);
  }

  async open(url, loadSeconds) {
    await this.page.goto(url, { waitUntil: 'load' });
    await waitFor(`${this.label}: the loader`, () => this.page.evaluate(() => window.babycareReady === true), loadSeconds);
  }

  // From the loader into the bare room of a first start, past the day's
  // reward form that greets it.
  async enterRoom() {
    await this.tap('Loader_Start');
    await waitFor(`${this.label}: the room`, async () => (await this.get('Button_Milk.Object.active')) !== undefined, 30);
    // A tap while the form still grows in can miss: tapped again then.
    const closed = async () => (await this.locate('Form_Daily/Button_Form_Ok')) === null;
    for (let tries = 0; tries < 3 && !(await closed()); ++tries) {
      await this.tap('Form_Daily/Button_Form_Ok', 30).catch(() => {});
      await waitFor(`${this.label}: the form to close`, closed, 5).catch(() => {});
    }
    if (!(await closed())) throw new Error(`${this.label}: the day's reward form stays open`);
  }

  async screenshot(file) {
    fs.writeFileSync(file, await this.page.screenshot());
  }
}
