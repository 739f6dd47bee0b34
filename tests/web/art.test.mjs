// Every picture drawn by the browser's SVG renderer against the desktop's (the files
// escape-art --each wrote: the embedded text and its PNGs at 1x and 2x): fails naming the
// file where the two differ by more than 2% of full scale in mean absolute difference of a
// channel, or where a visible region (a 16 x 16 block of the picture) differs. The browser's
// picture of each such file is left beside the desktop's, as NAME@K-chromium.png.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, existsSync, accessSync, constants } from 'node:fs';
import { delimiter, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dir = resolve(process.env.ESCAPE_ART_COMPARE_DIR || join(repo, 'build/test/art-compare'));
// Of full scale (255): the mean over the picture, and the mean over one block.
const kMeanLimit = 0.02;
const kBlockLimit = 0.15;
const kBlock = 16;

function findOnPath(names) {
  for (const d of (process.env.PATH || '').split(delimiter)) {
    for (const n of names) {
      const p = join(d, n);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

test('every picture draws alike in Chromium and on the desktop', { timeout: 280_000 }, async (t) => {
  const indexFile = join(dir, 'index.json');
  assert.ok(existsSync(indexFile), `${indexFile} is missing: run escape-art --each ${dir}`);
  const index = JSON.parse(readFileSync(indexFile, 'utf8'));
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'chromium is not on PATH: run scripts/deps.sh --web');
  const browser = await chromium.launch({
    executablePath,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    chromiumSandbox: process.getuid?.() !== 0,
  });
  t.after(() => browser.close());
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  // The files come from the folder through the page's own origin, so reading the pixels
  // back is allowed; nothing goes to the network.
  const types = { '.svg': 'image/svg+xml', '.png': 'image/png', '.html': 'text/html' };
  await page.route('http://art.test/**', (route) => {
    const path = decodeURIComponent(new URL(route.request().url()).pathname);
    const file = resolve(join(dir, path === '/' ? 'index.html' : path));
    const type = types[file.slice(file.lastIndexOf('.'))];
    if (path === '/') return route.fulfill({ body: '<!doctype html><title>art</title>', contentType: 'text/html' });
    if (!file.startsWith(dir + sep) || !type || !existsSync(file)) return route.fulfill({ status: 404 });
    return route.fulfill({ body: readFileSync(file), contentType: type });
  });
  await page.goto('http://art.test/');

  // Files known to differ, each with why, until they are redrawn: one listed that draws alike
  // fails too, so the list only shrinks.
  const known = new Map(
    readFileSync(join(repo, 'tests/web/art-differences.txt'), 'utf8')
      .split('\n')
      .map((l) => l.replace(/#.*/, '').trim())
      .filter((l) => l)
      .map((l) => [l.split(/\s+/)[0], l]),
  );
  const faults = [];
  const differing = new Set();
  for (const pic of index.pictures) {
    for (const k of index.scales) {
      const r = await page.evaluate(
        async ({ name, w, h, k, block, limits }) => {
          const load = async (src) => {
            const img = new Image();
            img.src = src;
            await img.decode();
            return img;
          };
          const W = Math.round(w * k), H = Math.round(h * k);
          let drawn = null;
          const pixels = (img) => {
            const c = document.createElement('canvas');
            c.width = W;
            c.height = H;
            const x = c.getContext('2d', { willReadFrequently: true });
            x.drawImage(img, 0, 0, W, H);
            drawn = drawn || c;
            return x.getImageData(0, 0, W, H).data;
          };
          const svg = pixels(await load(`/${name}.svg`));
          const png = pixels(await load(`/${name}@${k}.png`));
          // Colours weighted by their alpha: a transparent pixel's colour shows nowhere.
          const pm = (d, i, c) => (c === 3 ? d[i + 3] : (d[i + c] * d[i + 3]) / 255);
          const sums = [0, 0, 0, 0];
          const bs = block * k, bw = Math.ceil(W / bs), bh = Math.ceil(H / bs);
          const blocks = new Float64Array(bw * bh * 4), counts = new Float64Array(bw * bh);
          for (let y = 0; y < H; y++)
            for (let x = 0; x < W; x++) {
              const i = (y * W + x) * 4, b = Math.floor(y / bs) * bw + Math.floor(x / bs);
              counts[b]++;
              for (let c = 0; c < 4; c++) {
                const d = Math.abs(pm(svg, i, c) - pm(png, i, c));
                sums[c] += d;
                blocks[b * 4 + c] += d;
              }
            }
          let worst = 0, at = null;
          for (let b = 0; b < bw * bh; b++)
            for (let c = 0; c < 4; c++) {
              const m = blocks[b * 4 + c] / counts[b] / 255;
              if (m > worst) {
                worst = m;
                at = { x: (b % bw) * block, y: Math.floor(b / bw) * block, channel: 'rgba'[c] };
              }
            }
          const mean = sums.map((s) => s / (W * H) / 255);
          // The browser's picture, to lay beside the desktop's where they differ.
          const picture = Math.max(...mean) > limits.mean || worst > limits.block ? drawn.toDataURL() : null;
          return { mean, worst, at, picture };
        },
        { name: pic.name, w: pic.w, h: pic.h, k, block: kBlock, limits: { mean: kMeanLimit, block: kBlockLimit } },
      );
      const mean = Math.max(...r.mean);
      if (r.picture) {
        const out = join(dir, `${pic.name}@${k}-chromium.png`);
        writeFileSync(out, Buffer.from(r.picture.split(',')[1], 'base64'));
      }
      if (mean > kMeanLimit || r.worst > kBlockLimit) differing.add(pic.name);
      if ((mean > kMeanLimit || r.worst > kBlockLimit) && !known.has(pic.name))
        faults.push(
          `game/content/art/${pic.name}.svg at ${k}x: mean difference ${(mean * 100).toFixed(1)}% ` +
            `(limit ${kMeanLimit * 100}%), worst ${kBlock} px block ${(r.worst * 100).toFixed(0)}% ` +
            `(limit ${kBlockLimit * 100}%) at ${r.at.x},${r.at.y} in ${r.at.channel}`,
        );
    }
  }
  for (const name of known.keys())
    if (!differing.has(name))
      faults.push(`${name} draws alike now (or is gone): take it off tests/web/art-differences.txt`);
  assert.deepEqual(faults, [], `the browser and the desktop draw these pictures differently:\n${faults.join('\n')}`);
});
