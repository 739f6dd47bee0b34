// Plays the built page (build/web) in Debian's Chromium on a phone-sized landscape touch
// screen, with taps only, and leaves screenshots in build/web-test/ for a person to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, existsSync, accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/serve-web.mjs';

const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const webDir = process.env.ESCAPE_WEB_DIR || join(repo, 'build/web');
const shots = join(repo, 'build/web-test');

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

// The machine's network is closed: nothing of Chromium's own may reach out.
const chromiumArgs = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

test('the page plays on a phone-sized touch screen', { timeout: 240_000 }, async (t) => {
  for (const f of ['index.html', 'escape.js', 'escape.wasm'])
    assert.ok(existsSync(join(webDir, f)), `${webDir}/${f} is missing: run scripts/build-web.sh`);
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'chromium is not on PATH: run scripts/deps.sh --web');
  mkdirSync(shots, { recursive: true });

  const server = await serve(webDir);
  t.after(() => server.close());
  const url = `http://127.0.0.1:${server.address().port}/?test`;
  const browser = await chromium.launch({
    executablePath,
    args: chromiumArgs,
    // Chromium's sandbox cannot start as root.
    chromiumSandbox: process.getuid?.() !== 0,
  });
  t.after(() => browser.close());
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
  });

  const value = (name) => page.evaluate((n) => window.escapeTest.value(n), name);
  const shot = (name) => page.screenshot({ path: join(shots, `${name}.png`) });
  // Waits until the game's value reads as expected (the form escape-drive prints).
  const until = async (name, want, timeout = 10_000) => {
    try {
      await page.waitForFunction(([n, w]) => window.escapeTest.value(n) === w, [name, want], {
        timeout,
        polling: 50,
      });
    } catch {
      assert.fail(`${name} did not become ${want} within ${timeout} ms (it is ${await value(name)})`);
    }
  };
  const settled = () => until('Ads.inputLocked', 'false');
  // The page redraws only what changed: the picture so made must equal the stage drawn
  // whole at the same moment.
  // A picture decoded just now asks for a frame that has not been drawn yet, so compare only
  // once every picture the page wanted is decoded and the frames it asked for have run.
  const pictureIsWhole = async (where) => {
    await page.waitForFunction(
      () => {
        const P = window.Module.escapePictures;
        if (!P) return true;
        for (const p of P.map.values()) if (p.wanted && !p.ready) return false;
        return true;
      },
      null,
      { timeout: 10_000, polling: 50 },
    );
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const same = await page.evaluate(() => {
      const c = document.getElementById('stage');
      const kept = c.toDataURL();
      window.escapeTest.redrawWhole();
      return kept === c.toDataURL();
    });
    assert.ok(same, `the partly redrawn picture differs from the whole one (${where})`);
  };
  const pointOf = async (path) => {
    const p = await page.evaluate((q) => window.escapeTest.point(q), path);
    assert.ok(p, `nothing to tap at ${path}`);
    return p;
  };
  const tap = async (path) => {
    const p = await pointOf(path);
    await page.touchscreen.tap(p.x, p.y);
  };
  const walk = async (button, label) => {
    await tap(button);
    await until('root.currentLabel', `"${label}"`);
    await settled();
  };
  const loaded = async () => {
    await page.waitForFunction(() => window.escapeTest && window.escapeTest.framesDrawn() > 0, null, {
      timeout: 30_000,
    });
    // Through the splash to the menu, which the splash's full-screen advertisement covers
    // until its close button is tapped.
    await until('root.currentLabel', '"playpage"', 30_000);
    await until('sim.interstitial.visible', 'true');
    await shot('00-splash-advertisement');
    await tap('sim.interstitial.close');
    // Closed, the advertisement leaves the stage: its path then names nothing.
    await page.waitForFunction(() => {
      try {
        return window.escapeTest.value('sim.interstitial.visible') !== 'true';
      } catch {
        return true;
      }
    }, null, { timeout: 10_000, polling: 50 });
  };

  await page.goto(url);
  await loaded();
  await shot('01-menu');
  assert.equal(await page.evaluate(() => window.escapeTest.launches()), 1, 'the page start is a launch');
  // The page catches where the game catches: a bad name is an error, not the page's end.
  await assert.rejects(() => value('MyVar.MArrx'), /unknown name/);
  assert.equal(await value('root.currentLabel'), '"playpage"');
  assert.equal(await value('loadbtn.visible'), 'false', 'a fresh page offers no Continue');

  await tap('play_btn');
  await until('root.currentLabel', '"instrcutionpage"');
  // The tap started the sound, which the browser holds until a tap; the effect it played
  // was synthesized for the page's own sample rate.
  await page.waitForFunction(() => window.Module.escapeAudio.ctx.state === 'running');
  const chime = await page.evaluate(() => {
    const b = window.Module.escapeAudio.buffers.button;
    return b && { rate: b.sampleRate, seconds: b.duration, ctxRate: window.Module.escapeAudio.ctx.sampleRate };
  });
  assert.ok(chime && chime.seconds > 0.05, 'the Play chime was made');
  assert.equal(chime.rate, chime.ctxRate);
  await until('next_btn.buttonMode', 'true');
  await shot('02-instructions');
  await tap('next_btn');
  await until('root.currentLabel', '"main"');
  await settled();
  await shot('03-main');
  // Pictures are drawn through the browser's own SVG decoder: the brass chevron of the left
  // arrow (near its tip at stage 21, 240) shows once its picture is decoded.
  try {
    await page.waitForFunction(
      () => {
        const c = document.getElementById('stage');
        const x = Math.round((21 * c.width) / 800), y = Math.round((240 * c.height) / 480);
        const [r, g, b] = c.getContext('2d').getImageData(x, y, 1, 1).data;
        return r > 170 && g > 110 && g < r && b < 140;
      },
      null,
      { timeout: 5_000, polling: 50 },
    );
  } catch {
    assert.fail("the left arrow's picture was not drawn");
  }
  await pictureIsWhole('pictures drawn');

  // Two fingers at once are one press: the first finger moves the game, the second is
  // ignored.
  const left = await pointOf('Left_btn');
  const right = await pointOf('Right_btn');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [
      { x: left.x, y: left.y, id: 1 },
      { x: right.x, y: right.y, id: 2 },
    ],
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await until('root.currentLabel', '"f1"');
  await settled();
  await shot('04-f1');
  await walk('Right_btn', 'f2');
  await shot('05-f2');
  assert.equal(await value('MyVar.lastFrame'), '6');

  // A close-up opens and closes.
  await tap('scene.dor.d1');
  await until('scene.dor.m1.currentFrame', '2');
  await settled();
  await shot('06-closeup');
  await pictureIsWhole('close-up open');
  await tap('scene.Down_btn');
  await until('scene.dor.m1.currentFrame', '1');
  await settled();
  await shot('07-closeup-closed');

  // An item arrives as a pickup brings it (through the page's test hook) and flies in.
  assert.equal(await page.evaluate(() => window.escapeTest.give(3)), true);
  await until('Ads.array', '[3]');
  await settled();
  await until('pannals.content.md3.visible', 'true');
  await shot('08-item');
  await pictureIsWhole('item arrived');

  // The page goes to the background: the game saves into localStorage at once.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await value('Ads.timedeactive'), 'true', 'the clocks stand in the background');
  const saved = await page.evaluate(() => window.localStorage.getItem('vestrake'));
  assert.ok(saved, 'nothing was saved when the page was hidden');
  const record = JSON.parse(saved);
  assert.equal(record.lastFrame, 6);
  assert.deepEqual(record.array, [3]);

  // A new page over the same storage, as after closing the tab.
  await page.reload();
  await loaded();
  await until('loadbtn.visible', 'true');
  assert.equal(await page.evaluate(() => window.escapeTest.launches()), 2, 'each page start counts');
  await shot('09-menu-continue');
  await tap('loadbtn');
  await until('root.currentFrame', '6');
  await settled();
  assert.equal(await value('Ads.array'), '[3]');
  await until('pannals.content.md3.visible', 'true');
  await shot('10-continued');
  await page.waitForTimeout(1500);
  await pictureIsWhole('resting, the clock ticking');
  const area = await page.evaluate(() => window.escapeTest.areaDrawn());
  await page.waitForTimeout(2000);
  const perSecond = ((await page.evaluate(() => window.escapeTest.areaDrawn())) - area) / 2;
  assert.ok(perSecond < 800 * 480 * 0.05, `resting redraws ${perSecond} stage pixels a second`);

  // Offline: the browser's offline event reaches the game as its network change notice,
  // the game sees no interface up and holds with its notice 2000 ms later.
  assert.deepEqual(await page.evaluate(() => window.escapeTest.network()), [
    { name: 'browser', active: true },
  ]);
  const notices = await page.evaluate(() => window.escapeTest.networkNotices());
  await context.setOffline(true);
  const offAt = Date.now();
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await page.waitForFunction((n) => window.escapeTest.networkNotices() > n, notices);
  assert.deepEqual(await page.evaluate(() => window.escapeTest.network()), [
    { name: 'browser', active: false },
  ]);
  await page.waitForTimeout(1000);
  assert.equal(await value('popUp.visible'), 'false', 'the notice waits 2000 ms');
  await until('popUp.visible', 'true', 5_000);
  const shownAfter = Date.now() - offAt;
  assert.ok(shownAfter >= 1900, `the notice came ${shownAfter} ms after going offline`);
  assert.equal(await value('MyVar.monVal'), 'true', 'the notice holds the game');
  await shot('11-offline');
  // Back online: the notice goes and the game goes on.
  await context.setOffline(false);
  await page.waitForFunction((n) => window.escapeTest.networkNotices() > n + 1, notices);
  assert.deepEqual(await page.evaluate(() => window.escapeTest.network()), [
    { name: 'browser', active: true },
  ]);
  await until('popUp.visible', 'false');
  assert.equal(await value('MyVar.monVal'), 'false');
  await shot('12-online-again');

  // The browser refuses the save (storage switched off or full): the record in storage stays
  // as it was and the player is told, in a strip that holds nothing up.
  const before = await page.evaluate(() => window.localStorage.getItem('vestrake'));
  await page.evaluate(() => {
    window.keptSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await page.keyboard.press('KeyA');
  await until('saveNotice.visible', 'true');
  assert.equal(
    await value('saveNotice.msg.text'),
    '"Could not save the game: the browser refused to store it"',
  );
  await shot('13-save-refused');
  await page.evaluate(() => {
    Storage.prototype.setItem = window.keptSetItem;
  });
  assert.equal(await page.evaluate(() => window.localStorage.getItem('vestrake')), before);
  await until('saveNotice.visible', 'false', 8_000);
  await page.keyboard.press('KeyA');
  assert.notEqual(await page.evaluate(() => window.localStorage.getItem('vestrake')), before);
  assert.equal(await value('saveNotice.visible'), 'false');
  // The refused save's line on stderr is expected, wherever the page sends it.
  for (let i = problems.findIndex((m) => m.includes('refused to store it')); i >= 0;
    i = problems.findIndex((m) => m.includes('refused to store it')))
    problems.splice(i, 1);

  assert.deepEqual(problems, []);
});
