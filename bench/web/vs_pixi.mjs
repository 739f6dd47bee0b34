// The page measured side by side with its peer, a PixiJS page of the same resting scene
// (bench/web/pixi): what each downloads (gzip -9), the time from navigation to the first
// frame, the processor time of the page's main thread and of the whole browser while resting,
// and memory resting (JS heap after a collection, plus the wasm memory for ours). Paired runs,
// each page in a fresh browser, alternating which goes first; min/median/max of each and of
// the ratios ours / peer of the pairs. scripts/bench-web.sh --vs-pixi builds both and runs this.
import { readFileSync } from 'node:fs';
import { gzipSync, constants } from 'node:zlib';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../../scripts/serve-web.mjs';
import { intoScene, treeCpuSeconds } from './common.mjs';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const runs = Number(process.env.RUNS || 4);
const restSeconds = Number(process.env.REST_SECONDS || 10);
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const chromiumPath = process.env.PATH.split(':').map((d) => join(d, 'chromium'))
  .find((p) => { try { readFileSync(p); return true; } catch { return false; } });

// What a first visit downloads: the page's own files (ours without the icons and the
// worker, which come after the start; the walkthrough page only when asked for).
const pages = {
  escape: { dir: process.env.ESCAPE_WEB_DIR || join(repo, 'build/web'), files: ['index.html', 'escape.js', 'escape.wasm'] },
  pixi: { dir: join(repo, 'build/web-pixi'), files: ['index.html', 'peer.js'] },
};
const gz = (f) => gzipSync(readFileSync(f), { level: constants.Z_BEST_COMPRESSION }).length;
for (const p of Object.values(pages)) p.gzip = p.files.reduce((a, f) => a + gz(join(p.dir, f)), 0);
// The goal is about code: ours also without the pictures (the SVG texts in its data).
const pictures = /<svg[\s\S]*?<\/svg>/g;
pages.escape.gzipNoArt = pages.escape.files.reduce((a, f) => {
  const b = readFileSync(join(pages.escape.dir, f));
  return a + gzipSync(Buffer.from(b.toString('latin1').replace(pictures, ''), 'latin1'),
                      { level: constants.Z_BEST_COMPRESSION }).length;
}, 0);
// The pictures' SVG texts lie in the wasm's data, so in its memory too: art, like the download
// without the pictures, is counted apart.
pages.escape.svgBytes = (readFileSync(join(pages.escape.dir, 'escape.wasm')).toString('latin1')
  .match(pictures) ?? []).reduce((a, t) => a + t.length, 0);


async function measure(name, server) {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    chromiumSandbox: process.getuid?.() !== 0,
  });
  // One browser at a time: every process below this one is it.
  const rootPid = process.pid;
  try {
    const ctx = await browser.newContext(phone);
    const page = await ctx.newPage();
    const base = `http://127.0.0.1:${server.address().port}/`;
    await page.goto(name === 'escape' ? `${base}?test` : base);
    const first = name === 'escape'
      ? (await page.waitForFunction(() => window.escapeTest && window.escapeTest.framesDrawn() > 0), await page.evaluate(() => window.escapeTest.firstFrameMs()))
      : (await page.waitForFunction(() => window.peerFirstFrameMs), await page.evaluate(() => window.peerFirstFrameMs));
    if (name === 'escape') await intoScene(page);
    await page.waitForTimeout(2000);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (m) => (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === m).value;
    const task0 = await metric('TaskDuration'), cpu0 = treeCpuSeconds(rootPid), t0 = Date.now();
    await page.waitForTimeout(restSeconds * 1000);
    const elapsed = (Date.now() - t0) / 1000;
    const task1 = await metric('TaskDuration'), cpu1 = treeCpuSeconds(rootPid);
    await cdp.send('HeapProfiler.collectGarbage');
    const jsHeap = await metric('JSHeapUsedSize');
    const wasm = name === 'escape' ? await page.evaluate(() => window.escapeTest.wasmMemory()) : 0;
    // The pictures' rasters the page keeps, in the browser's image memory (4 bytes a pixel).
    const images = name === 'escape' ? await page.evaluate(() => window.Module.escapePictures?.bytes ?? 0) : 0;
    return {
      firstFrameMs: first,
      mainMsPerS: (task1 - task0) / elapsed * 1000,
      browserMsPerS: (cpu1 - cpu0) / elapsed * 1000,
      memoryMB: (jsHeap + wasm) / 1e6,
      jsHeapMB: jsHeap / 1e6,
      wasmMB: wasm / 1e6,
      memoryNoArtMB: (jsHeap + wasm - (name === 'escape' ? pages.escape.svgBytes : 0)) / 1e6,
      imagesMB: images / 1e6,
    };
  } finally {
    await browser.close();
  }
}

const servers = { escape: await serve(pages.escape.dir), pixi: await serve(pages.pixi.dir) };
const results = { escape: [], pixi: [] };
for (let i = 0; i < runs; i++) {
  const order = i % 2 === 0 ? ['escape', 'pixi'] : ['pixi', 'escape'];
  for (const name of order) {
    const r = await measure(name, servers[name]);
    results[name].push(r);
    console.log(`run ${i + 1} ${name.padEnd(6)} ` + Object.entries(r).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', '));
  }
}
for (const s of Object.values(servers)) s.close();

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const mmm = (xs) => { const s = sorted(xs); return [s[0], s[Math.floor((s.length - 1) / 2)], s[s.length - 1]]; };
const fmt = (xs, d) => mmm(xs).map((x) => x.toFixed(d)).join(' / ');
const rows = [
  ['Download, gzip -9 (KB)', [pages.escape.gzip / 1000], [pages.pixi.gzip / 1000], 1],
  ['Download without the pictures, gzip -9 (KB)', [pages.escape.gzipNoArt / 1000], [pages.pixi.gzip / 1000], 1],
  ['Navigation to first frame (ms)', results.escape.map((r) => r.firstFrameMs), results.pixi.map((r) => r.firstFrameMs), 0],
  ['Resting: main thread (ms per s)', results.escape.map((r) => r.mainMsPerS), results.pixi.map((r) => r.mainMsPerS), 1],
  ['Resting: whole browser (ms per s)', results.escape.map((r) => r.browserMsPerS), results.pixi.map((r) => r.browserMsPerS), 0],
  ['Resting: JS heap + wasm memory (MB)', results.escape.map((r) => r.memoryMB), results.pixi.map((r) => r.memoryMB), 2],
  ['The same without the pictures\' SVG texts in the wasm memory (MB)', results.escape.map((r) => r.memoryNoArtMB), results.pixi.map((r) => r.memoryMB), 2],
  ['Resting: the pictures\' rasters in the browser\'s image memory (MB)', results.escape.map((r) => r.imagesMB), results.pixi.map((r) => r.imagesMB), 2],
];
console.log(`\n${runs} paired runs, ${restSeconds} s resting each; min / median / max\n`);
console.log('| Measure | This page | PixiJS page | Ratio (this / PixiJS, per pair) |');
console.log('|---|---|---|---|');
for (const [label, a, b, d] of rows) {
  const ratios = a.length === 1 ? [a[0] / b[0]] : a.map((x, i) => x / b[i]);
  const cell = (xs) => (xs.length === 1 ? xs[0].toFixed(d) : fmt(xs, d));
  // The peer keeps no pictures of its own (its textures are the GPU's): no ratio there.
  const ratio = b.every((x) => x === 0) ? '-' : ratios.length === 1 ? ratios[0].toFixed(2) : fmt(ratios, 2);
  console.log(`| ${label} | ${cell(a)} | ${b.every((x) => x === 0) ? '-' : cell(b)} | ${ratio} |`);
}
console.log(`\nOf this page's memory: JS heap ${fmt(results.escape.map((r) => r.jsHeapMB), 2)} MB, ` +
            `wasm memory ${fmt(results.escape.map((r) => r.wasmMB), 2)} MB, of which the pictures' ` +
            `SVG texts ${(pages.escape.svgBytes / 1e6).toFixed(2)} MB.`);
