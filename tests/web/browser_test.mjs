// The browser test: the web build served on 127.0.0.1, played in Debian's Chromium (headless,
// WebGL 2 on SwiftShader) in a phone's viewport through touch events at the places the game
// reports. It answers the consent question, starts a round, holds a steering button and sees the
// car turn, holds both with two fingers, plays to the game over, reloads and finds the money and
// the launch count kept, then reloads offline and sees the title. The first visit's transfer
// stays within the budget; the first touch starts the sound; turning the phone and a notch lay
// the screens out again; the back gesture pauses the round and stays on the page; the browser's
// preferred language is the game's; the progress is exported as a download and imported back
// through the file picker; a browser without storage shows the save notice and plays
// on; one without WebGL 2 gets a message. Any error on the browser's console fails it. Every
// frame is a fixed 1/80 s under the control channel, and the seed is fixed.
//
// usage: node browser_test.mjs --site SITE [--screenshots DIR] [--chromium PATH]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = option('--site');
const shots = option('--screenshots', '');
const chromium = option('--chromium', '/usr/bin/chromium');
if (!site) {
  console.error('usage: node browser_test.mjs --site SITE [--screenshots DIR] [--chromium PATH]');
  process.exit(2);
}

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes++;
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}

// The site's own server, on a port the system picks.
async function serve() {
  const server = spawn('python3', [path.join(here, '../../packaging/web/serve.py'), site, '--port', '0'],
                       {env: {...process.env, QUORVANE_SERVE_QUIET: '1'}, stdio: ['ignore', 'pipe', 'inherit']});
  const address = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    setTimeout(() => reject(new Error('the server did not start')), 20000);
  });
  return {server, address};
}

const {server, address} = await serve();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
});
const consoleErrors = [];
// Everything the first visit loads, compressed as sent, stays within this.
const kFirstVisitBudget = 2 * 1024 * 1024;

function watchConsole(page) {
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));
}
const phone = {width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false};

try {
  const page = await browser.newPage();
  await page.emulate({viewport: phone, userAgent: await browser.userAgent()});
  watchConsole(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let transferred = 0;
  cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
  await page.evaluateOnNewDocument(() => {
    window.__opened = [];
    // Every audio context the page makes, to see the first touch start the sound.
    window.__audio = [];
    const Audio = window.AudioContext;
    window.AudioContext = function (options) {
      const ctx = new Audio(options);
      window.__audio.push(ctx);
      return ctx;
    };
    window.AudioContext.prototype = Audio.prototype;
    // A download the page starts: its name and the picture's size and type.
    window.__downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return click.call(this);
      const entry = {name: this.download, size: 0, type: ''};
      window.__downloads.push(entry);
      fetch(this.href).then((r) => r.blob()).then((b) => {
        entry.size = b.size;
        entry.type = b.type;
        if (entry.name.endsWith('.quorvane-save')) b.text().then((t) => { entry.text = t; });
      });
    };
    window.open = (url, target) => {
      window.__opened.push({url: String(url), target: String(target)});
      return null;
    };
  });

  const control = (line) => page.evaluate((l) => window.quorvane.control(l), line);
  const state = async () => (await control('state')).state;
  const entry = (s, name) => s.ui.find((e) => e.name === name);
  const shown = (s, name) => {
    const e = entry(s, name);
    return !!(e && e.active);
  };
  async function open(query) {
    await page.goto(address + query, {waitUntil: 'load'});
    await page.waitForFunction(() => window.quorvane && window.quorvane.control, {timeout: 60000});
  }
  // Frames until `test(state)` holds, `step` at a time, at most `limit` frames.
  async function until(test, step, limit) {
    for (let n = 0; n <= limit; n += step) {
      const s = await state();
      if (test(s)) return s;
      await control(`frames ${step}`);
    }
    return null;
  }
  // The centre of a shown UI object in CSS pixels (the state gives window pixels).
  async function centreOf(name) {
    const s = await state();
    const e = entry(s, name);
    if (!e || !e.active) throw new Error(`${name} is not shown`);
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    return {x: (e.rect[0] + e.rect[2] / 2) / ratio, y: (e.rect[1] + e.rect[3] / 2) / ratio};
  }
  const touch = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id}))});
  async function tap(name) {
    const at = await centreOf(name);
    await touch('touchStart', [{...at, id: 1}]);
    await control('frames 2');
    await touch('touchEnd', []);
    await control('frames 2');
  }
  const headingTurn = (from, to) => ((to - from) % 360 + 540) % 360 - 180; // -180..180, positive clockwise
  async function storageIdle() {
    await page.waitForFunction(() => window.quorvane.storageIdle(), {timeout: 20000});
  }
  async function screenshot(name) {
    if (!shots) return;
    fs.mkdirSync(shots, {recursive: true});
    await page.screenshot({path: path.join(shots, `${name}.png`)});
  }

  // A fresh profile: the first launch.
  await open('?control=1&seed=11&lang=English');
  let s = await until((x) => shown(x, 'btn_play'), 10, 200);
  check(s !== null, 'the title screen shows the play button');
  check(transferred > 0 && transferred <= kFirstVisitBudget,
        `the first visit loads ${(transferred / 1048576).toFixed(2)} MiB (budget ${kFirstVisitBudget / 1048576} MiB)`);
  await control('frames 30');
  await screenshot('title');

  // Rotation lays the screens out again, and the phone's safe area (a notch of 60 CSS pixels,
  // a gesture bar of 40) moves them clear of it.
  const playRect = async () => entry(await state(), 'btn_play').rect;
  const portrait = await playRect();
  await page.setViewport({...phone, width: 960, height: 540, isLandscape: true});
  await control('frames 5');
  const landscape = await playRect();
  check(landscape[0] + landscape[2] <= 1920 && landscape[1] + landscape[3] <= 1080 && landscape[1] !== portrait[1],
        `turned to landscape the title is laid out again (${portrait} -> ${landscape})`);
  await page.setViewport(phone);
  await control('frames 5');
  check(JSON.stringify(await playRect()) === JSON.stringify(portrait), 'turned back, the layout is as before');
  // The language button sits in the top corner (window pixels are twice the CSS pixels).
  const topOf = async () => entry(await state(), 'btn_language').rect[1];
  const topBefore = await topOf();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 60, topMax: 60, bottom: 40, bottomMax: 40}});
  await control('frames 5');
  const topInset = await topOf();
  check(topInset >= 120 && topInset >= topBefore + 100,
        `the screens keep clear of the notch (the top button at ${topBefore} -> ${topInset} window pixels)`);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {}});
  await control('frames 5');

  // "our page": the address opens in a new tab (window.open is recorded, so nothing leaves the
  // machine), and the award is paid when the player comes back.
  const startMoney = s.game.money;
  const sound = () => page.evaluate(() => window.__audio.map((c) => c.state));
  // Headless Chromium lets sound play at once; a phone's browser holds it until a touch, as here.
  await page.evaluate(() => Promise.all(window.__audio.map((c) => c.suspend())));
  const soundBefore = await sound();
  await tap('award_visit');
  const soundAfter = await sound();
  check(soundBefore.length > 0 && soundBefore.every((x) => x === 'suspended') && soundAfter.every((x) => x === 'running'),
        `the sound starts at the first touch (${soundBefore} -> ${soundAfter})`);
  const opened = await page.evaluate(() => window.__opened);
  check(opened.length === 1 && opened[0].target === '_blank' && /^https?:/.test(opened[0].url),
        `an address opens in a new tab (${JSON.stringify(opened)})`);
  await control('app pause');
  await control('app resume');
  s = await until((x) => shown(x, 'btn_confirm_ok'), 5, 100);
  check(s !== null && s.game.money === startMoney + 50, `the award is paid (${startMoney} -> ${s && s.game.money})`);
  if (s) await tap('btn_confirm_ok');

  await tap('btn_play');
  s = await until((x) => shown(x, 'btn_consent_personalised'), 10, 300);
  check(s !== null, 'the consent question is asked');
  await tap('btn_consent_personalised');
  s = await until((x) => shown(x, 'btn_how_to_play'), 5, 200);
  if (s) await tap('btn_how_to_play');
  s = await until((x) => shown(x, 'pnl_running') && !shown(x, 'pnl_how_to_play'), 5, 200);
  check(s !== null, 'a round is running');

  // One finger held on the left steering button: the car turns left (anticlockwise from above).
  const before = s.player.heading_deg;
  const left = await centreOf('btn_turn_left');
  const right = await centreOf('btn_turn_right');
  await touch('touchStart', [{...left, id: 1}]);
  await control('frames 25');
  s = await state();
  const afterLeft = s.player.heading_deg;
  check(headingTurn(before, afterLeft) < -10, `holding left turns the car left (${before} -> ${afterLeft} degrees)`);
  await screenshot('round');
  // A second finger on the right button while the first stays: both held. Then the first lifts
  // (a touch list without it) and the car turns right under the second alone.
  await touch('touchMove', [{...left, id: 1}, {...right, id: 2}]);
  await control('frames 5');
  await touch('touchMove', [{...right, id: 2}]);
  await control('frames 1');
  const bothHeld = (await state()).player.heading_deg;
  await control('frames 25');
  const afterRight = (await state()).player.heading_deg;
  check(headingTurn(bothHeld, afterRight) > 10,
        `the second finger steers right once the first lifts (${bothHeld} -> ${afterRight} degrees)`);
  await touch('touchEnd', []);

  // The phone's back gesture: the round pauses and the page stays; the pause panel's button plays on.
  const here = await page.evaluate(() => location.href);
  await page.evaluate(() => history.back());
  s = await until((x) => shown(x, 'pnl_pause'), 2, 40);
  check(s !== null && (await page.evaluate(() => location.href)) === here,
        'the back gesture pauses the round and the page stays');
  if (s) await tap('btn_continue');
  s = await until((x) => !shown(x, 'pnl_pause') && shown(x, 'pnl_running'), 2, 40);
  check(s !== null, 'the round plays on after the pause');

  s = await until((x) => x.game.gameover, 20, 80 * 120);
  check(s !== null, 'the round ends');
  s = await until((x) => shown(x, 'pnl_gameover'), 10, 80 * 10);
  check(s !== null, 'the game-over screen shows');
  await control('frames 40');
  await screenshot('gameover');

  // Sharing the screenshot: without the Web Share API for files (headless Chromium has none) the
  // picture is downloaded and the text copied.
  const canShareFiles = await page.evaluate(() => !!(navigator.canShare && navigator.share));
  await tap('btn_share');
  await control('frames 5');
  const downloads = await page.evaluate(() => window.__downloads);
  if (!canShareFiles)
    check(downloads.length === 1 && /^Quorvane_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png$/.test(downloads[0].name) &&
          downloads[0].size > 1000 && downloads[0].type === 'image/png',
          `sharing downloads the picture (${JSON.stringify(downloads)})`);
  s = await state();
  const money = s.game.money;
  const launches = s.prefs.launches;
  check(typeof launches === 'number' && launches === 1, `the first launch is counted (${launches})`);
  await storageIdle();

  // Reload: the progress comes back from IndexedDB.
  await open('?control=1&seed=12&lang=English');
  s = await until((x) => shown(x, 'btn_play'), 10, 200);
  check(s !== null && s.game.money === money, `the money is kept across a reload (${money} -> ${s && s.game.money})`);
  check(s !== null && s.prefs.launches === launches + 1,
        `the launch count is kept and counts the reload (${launches} -> ${s && s.prefs.launches})`);
  await storageIdle();

  // Moving the progress: the settings' export is a download of the save file. A setting turned
  // on after it is turned off again by importing that file through the browser's file picker,
  // once the player said yes; a damaged file is refused and changes nothing.
  await tap('btn_settings');
  await tap('btn_export_progress');
  await control('frames 5');
  await page.waitForFunction(() => window.__downloads.some((d) => d.text), {timeout: 10000});
  const save = (await page.evaluate(() => window.__downloads)).find((d) => d.text);
  check(/^quorvane-progress-\d{4}-\d\d-\d\d-\d{6}\.quorvane-save$/.test(save.name) &&
        save.text.startsWith('QUORVANE-SAVE 1 '), `the export downloads the save file (${save.name})`);
  await screenshot('progress_exported');
  const saveDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-save-'));
  const good = path.join(saveDir, save.name);
  fs.writeFileSync(good, save.text);
  const damaged = path.join(saveDir, 'damaged.quorvane-save');
  fs.writeFileSync(damaged, save.text.slice(0, -8) + 'xxxxxxx\n');
  await tap('tgl_reduced_motion');
  const reduced = () => state().then((x) => x.prefs.reduced_motion);
  check((await reduced()) === 1, 'a setting turned on after the export');
  // The picker opens from the tap; the game runs on until a file is chosen.
  async function importFile(file) {
    const chooser = page.waitForFileChooser({timeout: 10000});
    await tap('btn_import_progress');
    await (await chooser).accept([file]);
    return until((x) => shown(x, 'pnl_import_confirm') || shown(x, 'pnl_progress_notice'), 2, 400);
  }
  s = await importFile(damaged);
  check(s !== null && !shown(s, 'pnl_import_confirm') && s.prefs.reduced_motion === 1,
        'a damaged file is refused from the settings and changes nothing');
  s = await importFile(good);
  check(s !== null && shown(s, 'pnl_import_confirm') && s.prefs.reduced_motion === 1,
        'a sound file asks before it replaces the progress');
  await screenshot('progress_confirm');
  await tap('btn_import_confirm');
  s = await until((x) => shown(x, 'btn_play') && shown(x, 'pnl_progress_notice'), 2, 200);
  check(s !== null && s.prefs.reduced_motion !== 1 && s.game.money === money,
        `the import puts the exported progress back (reduced motion ${s && s.prefs.reduced_motion}, ` +
        `money ${s && s.game.money})`);
  await screenshot('progress_imported');
  fs.rmSync(saveDir, {recursive: true, force: true});
  await storageIdle();

  // Offline: the service worker has every file.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, {timeout: 30000});
  await page.setOfflineMode(true);
  await open('?control=1&seed=13&lang=English');
  s = await until((x) => shown(x, 'btn_play'), 10, 200);
  check(s !== null, 'offline, the page still starts and shows the title');
  await page.setOfflineMode(false);

  // A browser that gives the page no storage (some private windows): the save notice, and play.
  const bare = await browser.createBrowserContext();
  try {
    const p = await bare.newPage();
    await p.emulate({viewport: phone, userAgent: await browser.userAgent()});
    watchConsole(p);
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
      Object.defineProperty(navigator, 'languages', {get: () => ['pl-PL', 'en-GB']});
    });
    await p.goto(address + '?control=1&seed=14', {waitUntil: 'load'});
    await p.waitForFunction(() => window.quorvane && window.quorvane.control, {timeout: 60000});
    let t = null;
    for (let n = 0; n < 200 && !t; n += 10) {
      const x = (await p.evaluate(() => window.quorvane.control('state'))).state;
      if (shown(x, 'btn_play')) t = x;
      else await p.evaluate(() => window.quorvane.control('frames 10'));
    }
    check(t !== null && shown(t, 'pnl_save_notice'), 'without storage the title shows the save notice');
    // No ?lang= here: the browser's preferred language (Polish, below) is the game's.
    check(t !== null && t.game.language === 'Polish', `the browser's language is taken (${t && t.game.language})`);
  } finally {
    await bare.close();
  }

  // A browser without WebGL 2: a message in place of a blank page.
  const old = await browser.createBrowserContext();
  try {
    const p = await old.newPage();
    watchConsole(p);
    await p.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await p.goto(address, {waitUntil: 'load'});
    const text = await p.evaluate(() => {
      const m = document.getElementById('message');
      return m && !m.hidden ? m.textContent : '';
    });
    check(/WebGL 2/.test(text), `without WebGL 2 the page says so ("${text}")`);
  } finally {
    await old.close();
  }
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, {recursive: true, force: true});
}

check(consoleErrors.length === 0, `no errors on the browser's console${consoleErrors.length ? ':\n  ' + consoleErrors.join('\n  ') : ''}`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
