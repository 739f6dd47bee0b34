// What the browser tests share: the built page served from this machine, Debian's Chromium
// on PATH, and a phone-sized touch page with helpers that read the game and tap it.
import assert from 'node:assert/strict';
import { accessSync, constants, existsSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/serve-web.mjs';

export const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const webDir = process.env.ESCAPE_WEB_DIR || join(repo, 'build/web');
export const shots = join(repo, 'build/web-test');
export const phone = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const n of names) {
      const p = join(dir, n);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

// The server and the browser, closed when the test t ends.
export async function start(t) {
  for (const f of ['index.html', 'escape.js', 'escape.wasm'])
    assert.ok(existsSync(join(webDir, f)), `${webDir}/${f} is missing: run scripts/build-web.sh`);
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'chromium is not on PATH: run scripts/deps.sh --web');
  const server = await serve(webDir);
  t.after(() => server.close());
  const browser = await chromium.launch({
    executablePath,
    // The machine's network is closed: nothing of Chromium's own may reach out.
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    // Chromium's sandbox cannot start as root.
    chromiumSandbox: process.getuid?.() !== 0,
  });
  t.after(() => browser.close());
  return { browser, server, url: `http://127.0.0.1:${server.address().port}/?test` };
}

// A page of the game with its helpers; problems collects page and console errors.
export function game(page, name) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(`${name}: page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${name}: console: ${m.text()}`);
  });
  const g = {
    page,
    problems,
    value: (n) => page.evaluate((x) => window.escapeTest.value(x), n),
    holds: () => page.evaluate(() => window.escapeTest.holds()),
    stored: () => page.evaluate(() => window.localStorage.getItem('vestrake')),
    shown: (id) => page.evaluate((x) => !document.getElementById(x).hidden, id),
    shot: (file) => page.screenshot({ path: join(shots, `${file}.png`) }),
    async until(n, want, timeout = 10_000) {
      try {
        await page.waitForFunction(([x, w]) => window.escapeTest.value(x) === w, [n, want], {
          timeout,
          polling: 50,
        });
      } catch {
        assert.fail(`${name}: ${n} did not become ${want} within ${timeout} ms (it is ${await g.value(n)})`);
      }
    },
    async untilShown(id, on = true, timeout = 10_000) {
      await page.waitForFunction(([x, w]) => !document.getElementById(x).hidden === w, [id, on], {
        timeout,
        polling: 50,
      });
    },
    settled: () => g.until('Ads.inputLocked', 'false'),
    async tap(path) {
      const p = await page.evaluate((q) => window.escapeTest.point(q), path);
      assert.ok(p, `${name}: nothing to tap at ${path}`);
      await page.touchscreen.tap(p.x, p.y);
    },
    async walk(button, label) {
      await g.tap(button);
      await g.until('root.currentLabel', `"${label}"`);
      await g.settled();
    },
    async running() {
      await page.waitForFunction(() => window.escapeTest && window.escapeTest.framesDrawn() > 0,
                                 null, { timeout: 30_000 });
    },
    // Through the splash to the menu, closing the splash's full-screen advertisement.
    async toMenu() {
      await g.running();
      await g.until('root.currentLabel', '"playpage"', 30_000);
      await g.until('sim.interstitial.visible', 'true');
      await g.tap('sim.interstitial.close');
      await page.waitForFunction(() => {
        try {
          return window.escapeTest.value('sim.interstitial.visible') !== 'true';
        } catch {
          return true;
        }
      }, null, { timeout: 10_000, polling: 50 });
      // Every page start is a launch: the third one over the same storage brings the rating
      // prompt, which a player puts off.
      const prompt = await page.evaluate(() => {
        try {
          return window.escapeTest.value('sim.rating.visible') === 'true';
        } catch {
          return false;
        }
      });
      if (prompt) {
        await g.tap('sim.rating.later');
        await page.waitForFunction(() => {
          try {
            return window.escapeTest.value('sim.rating.visible') !== 'true';
          } catch {
            return true;
          }
        }, null, { timeout: 10_000, polling: 50 });
      }
    },
    async newGame() {
      await g.tap('play_btn');
      await g.until('root.currentLabel', '"instrcutionpage"');
      await g.until('next_btn.buttonMode', 'true');
      await g.tap('next_btn');
      await g.until('root.currentLabel', '"main"');
      await g.settled();
    },
    async give(n) {
      assert.equal(await page.evaluate((x) => window.escapeTest.give(x), n), true);
      await g.settled();
    },
    // The page hidden or shown as switching tabs does (the save runs when it is hidden).
    async visible(on) {
      await page.evaluate((v) => {
        Object.defineProperty(document, 'visibilityState', { value: v ? 'visible' : 'hidden', configurable: true });
        Object.defineProperty(document, 'hidden', { value: !v, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, on);
    },
  };
  return g;
}
