// Measures the page as a phone would get it: what it downloads (gzip), the time from
// navigation to the first frame in headless Chromium, and processor time per second while
// resting in a scene. scripts/bench-web.sh builds the page and runs this.
import { readFileSync } from 'node:fs';
import { gzipSync, constants } from 'node:zlib';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
// playwright-core as the browser test's set-up installed it.
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../../scripts/serve-web.mjs';
import { intoScene, treeCpuSeconds } from './common.mjs';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const webDir = join(repo, 'build/web');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// 1. Download size.
let raw = 0, gz = 0;
for (const f of ['index.html', 'escape.js', 'escape.wasm']) {
  const b = readFileSync(join(webDir, f));
  const z = gzipSync(b, { level: constants.Z_BEST_COMPRESSION }).length;
  raw += b.length;
  gz += z;
  console.log(`${f.padEnd(12)} ${String(b.length).padStart(8)} bytes, ${String(z).padStart(7)} gzip`);
}
console.log(`download     ${String(raw).padStart(8)} bytes, ${String(gz).padStart(7)} gzip (${(gz / 1024).toFixed(1)} KiB)`);

// Chromium on PATH, started as the browser test starts it.
const chromiumPath = process.env.PATH.split(':').map((d) => join(d, 'chromium'))
  .find((p) => { try { readFileSync(p); return true; } catch { return false; } });
const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/?test`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  chromiumSandbox: process.getuid?.() !== 0,
});
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// 2. Navigation to first frame, each time in a fresh context (nothing cached).
const firsts = [], paints = [];
for (let i = 0; i < 7; i++) {
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.escapeTest && window.escapeTest.framesDrawn() > 0);
  firsts.push(await page.evaluate(() => window.escapeTest.firstFrameMs()));
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  paints.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
  await ctx.close();
}
console.log(`first frame drawn after navigation: median ${median(firsts).toFixed(0)} ms ` +
            `(runs ${firsts.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`first contentful paint: median ${median(paints).toFixed(0)} ms ` +
            `(runs ${paints.map((x) => x.toFixed(0)).join(', ')})`);

// 3. Resting in the first scene: main-thread task time and whole-browser processor time.
const ctx = await browser.newContext(phone);
const page = await ctx.newPage();
await page.goto(url);
const value = (n) => page.evaluate((x) => window.escapeTest.value(x), n);
await intoScene(page);
await page.waitForTimeout(2000);
const cdp = await ctx.newCDPSession(page);
await cdp.send('Performance.enable');
const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
const seconds = 20;
const task0 = await metric('TaskDuration'), frames0 = await page.evaluate(() => window.escapeTest.framesDrawn());
const cpu0 = treeCpuSeconds();
const area0 = await page.evaluate(() => window.escapeTest.areaDrawn());
const t0 = Date.now();
await page.waitForTimeout(seconds * 1000);
const elapsed = (Date.now() - t0) / 1000;
const task1 = await metric('TaskDuration'), frames1 = await page.evaluate(() => window.escapeTest.framesDrawn());
const cpu1 = treeCpuSeconds();
const area1 = await page.evaluate(() => window.escapeTest.areaDrawn());
console.log(`stage pixels drawn again while resting: ${((area1 - area0) / elapsed).toFixed(0)} per second of ${800 * 480} per frame`);
console.log(`resting in "main" for ${elapsed.toFixed(1)} s: ${(frames1 - frames0)} frames drawn, ` +
            `page main thread ${((task1 - task0) / elapsed * 1000).toFixed(2)} ms/s, ` +
            `whole browser ${((cpu1 - cpu0) / elapsed * 1000).toFixed(1)} ms/s (clock at ${await value('Ads.min')}:${await value('Ads.sec')})`);
await browser.close();
server.close();
