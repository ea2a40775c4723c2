// The browser's half of scripts/web bench: Debian's Chromium, headless, SwiftShader's WebGL 2.
//   the first visit: navigation start to the first title frame drawn, and the bytes transferred
//   (as sent, compressed) - a fresh profile each run;
//   the second visit of the same profile (the service worker's cache);
//   the rendered frame of the 100-car round at 540 x 960 CSS pixels (device pixel ratio 1, the
//   desktop benchmark's pixels) and at a phone's ratio of 2.
// usage: node web_bench.mjs SITE_URL BENCH_URL RUNS   (prints one line of JSON)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {default: puppeteer} = await import(
  path.join(here, '../../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
const [siteUrl, benchUrl, runsText] = process.argv.slice(2);
const runs = Number(runsText || 3);
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run'];

async function withBrowser(fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-bench-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
                                          args: launchArgs});
  try {
    return await fn(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function phonePage(browser, ratio) {
  const page = await browser.newPage();
  await page.emulate({viewport: {width: 540, height: 960, deviceScaleFactor: ratio, isMobile: true, hasTouch: true},
                      userAgent: await browser.userAgent()});
  return page;
}

// Navigation start to the first title frame (the page notes it when the game tells it).
async function visit(page) {
  await page.goto(siteUrl, {waitUntil: 'load'});
  await page.waitForFunction(() => window.quorvaneFirstFrameAt, {timeout: 120000});
  return page.evaluate(() => window.quorvaneFirstFrameAt);
}

const first = [], second = [], transfer = [];
for (let i = 0; i < runs; i++) {
  await withBrowser(async (browser) => {
    const page = await phonePage(browser, 2);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    first.push(await visit(page));
    transfer.push(bytes);
    await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 60000});
    second.push(await visit(page));
  });
}

async function frames(ratio) {
  return withBrowser(async (browser) => {
    const page = await phonePage(browser, ratio);
    await page.goto(benchUrl, {waitUntil: 'load'});
    await page.waitForFunction(() => window.quorvaneBench, {timeout: 300000, polling: 500});
    return page.evaluate(() => window.quorvaneBench);
  });
}

const result = {first_frame_ms: first, second_visit_first_frame_ms: second, transfer_bytes: transfer,
                frame_dpr1: await frames(1), frame_dpr2: await frames(2)};
console.log(JSON.stringify(result));
