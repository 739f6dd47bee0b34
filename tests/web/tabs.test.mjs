// The page in two tabs of one browser, and held upright: one game across the tabs, saves
// that never go back over a newer one, Continue that follows what another tab stored, and
// the prompt to turn the phone sideways.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { game, phone, shots, start } from './page.mjs';

const record = (s) => (s ? JSON.parse(s) : null);

test('one game across tabs, and the phone held upright', { timeout: 280_000 }, async (t) => {
  mkdirSync(shots, { recursive: true });
  const { browser, url } = await start(t);
  const context = await browser.newContext(phone);
  const all = [];
  const open = async (name) => {
    const g = game(await context.newPage(), name);
    all.push(g);
    await g.page.goto(url);
    return g;
  };

  // Tab A plays and saves R1: scene "main", item 3.
  const a = await open('A');
  await a.toMenu();
  assert.equal(await a.shown('tabs'), false, 'the first tab has the game');
  await a.newGame();
  await a.give(3);
  await a.visible(false);
  assert.deepEqual(record(await a.stored()).array, [3]);
  await a.visible(true);
  await a.until('Ads.timedeactive', 'false');

  // Tab B opens: the game is in A, so B says so and holds its own.
  const b = await open('B');
  await b.running();
  await b.untilShown('tabs');
  assert.match(await b.page.textContent('#tabs'), /The game is open in another tab/);
  assert.equal((await b.holds()) & 4, 4);
  await b.shot('20-tab-notice');

  // A plays on and closes, saving R2: scene "f1", items 5 and 3.
  await a.walk('Left_btn', 'f1');
  await a.give(5);
  await a.visible(false);
  const r2 = record(await a.stored());
  assert.deepEqual(r2.array, [5, 3]);
  assert.equal(r2.lastFrame, 5);
  await a.page.close();

  // B gets the game, and Continue brings back R2, not what was stored when B opened.
  await b.untilShown('tabs', false);
  assert.equal((await b.holds()) & 4, 0);
  await b.toMenu();
  await b.until('loadbtn.visible', 'true');
  await b.tap('loadbtn');
  await b.until('root.currentFrame', '5');
  await b.settled();
  assert.equal(await b.value('Ads.array'), '[5, 3]');
  // B's next save goes on from R2.
  await b.visible(false);
  assert.deepEqual(record(await b.stored()).array, [5, 3]);
  await b.visible(true);

  // Tab C takes the game over: B saves, shows the notice and writes nothing more.
  const c = await open('C');
  await c.running();
  await c.untilShown('tabs');
  await b.give(7);
  await c.page.click('#tabs-take');
  await c.untilShown('tabs', false);
  await b.untilShown('tabs');
  assert.deepEqual(record(await b.stored()).array, [7, 5, 3], 'B saved before letting go');
  assert.equal(await b.value('Ads.timedeactive'), 'true', 'the clocks stand in the tab that lost');
  await b.give(9);
  await b.visible(false);
  await b.visible(true);
  assert.deepEqual(record(await b.stored()).array, [7, 5, 3], 'the tab that lost saved again');
  await b.shot('21-tab-lost');

  // C goes on from B's save; when another writer changes the store behind C's back, C's
  // save is refused, and C shows the notice.
  await c.toMenu();
  await c.until('loadbtn.visible', 'true');
  await c.tap('loadbtn');
  await c.until('root.currentFrame', '5');
  await c.settled();
  assert.equal(await c.value('Ads.array'), '[7, 5, 3]');
  const mine = record(await c.stored());
  const other = JSON.stringify({ ...mine, timerunss: mine.timerunss + 60 }, null, 2);
  await b.page.evaluate((s) => window.localStorage.setItem('vestrake', s), other);
  await c.give(11);
  await c.visible(false);
  assert.equal(await c.stored(), other, 'the refused save left the other writer\'s record');
  await c.visible(true);
  await c.untilShown('tabs');

  // B takes the game back: its own game is stale, so it starts again from what is stored.
  await b.page.click('#tabs-take');
  await b.page.waitForLoadState('load');
  await b.running();
  await b.toMenu();
  assert.equal(await b.shown('tabs'), false);
  await b.until('loadbtn.visible', 'true');

  // The menu follows what another tab stores: C erases and restores the record.
  await c.page.evaluate(() => window.localStorage.removeItem('vestrake'));
  await b.until('loadbtn.visible', 'false');
  await c.page.evaluate((s) => window.localStorage.setItem('vestrake', s), other);
  await b.until('loadbtn.visible', 'true');

  // Upright, B holds the game as the background does, and goes on when turned sideways.
  await b.tap('loadbtn');
  await b.until('root.currentFrame', '5');
  await b.settled();
  await b.page.setViewportSize({ width: 390, height: 844 });
  await b.untilShown('turn');
  assert.match(await b.page.textContent('#turn'), /Turn your phone sideways/);
  assert.equal((await b.holds()) & 2, 2);
  assert.equal(await b.value('Ads.timedeactive'), 'true');
  const sec = await b.value('Ads.sec');
  assert.equal(JSON.stringify(record(await b.stored()).sec), sec, 'it saved when it was held');
  await b.shot('22-turn-sideways');
  await b.page.waitForTimeout(1500);
  assert.equal(await b.value('Ads.sec'), sec, 'the clock stands while upright');
  await b.page.setViewportSize(phone.viewport);
  await b.untilShown('turn', false);
  await b.until('Ads.timedeactive', 'false');
  await b.page.waitForFunction((s) => window.escapeTest.value('Ads.sec') !== s, sec, { timeout: 5_000 });
  // A window taller than wide does the same, and a tiny one is no reason to hold.
  await b.page.setViewportSize({ width: 500, height: 501 });
  await b.untilShown('turn');
  await b.page.setViewportSize({ width: 1, height: 1 });
  await b.untilShown('turn', false);
  assert.equal(await b.holds(), 0);

  assert.deepEqual(all.flatMap((g) => g.problems), []);
});

test('without Web Locks the tabs agree through messages', { timeout: 120_000 }, async (t) => {
  const { browser, url } = await start(t);
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
  });
  const a = game(await context.newPage(), 'A');
  await a.page.goto(url);
  await a.toMenu();
  assert.equal(await a.shown('tabs'), false);
  const b = game(await context.newPage(), 'B');
  await b.page.goto(url);
  await b.running();
  await b.untilShown('tabs');
  await b.page.click('#tabs-take');
  await b.untilShown('tabs', false);
  await a.untilShown('tabs');
  assert.equal((await a.holds()) & 4, 4);
  assert.deepEqual([...a.problems, ...b.problems], []);
});

test('the tab that has the game keeps it through a reload', { timeout: 120_000 }, async (t) => {
  const { browser, url } = await start(t);
  const context = await browser.newContext(phone);
  const a = game(await context.newPage(), 'A');
  await a.page.goto(url);
  await a.running();
  const b = game(await context.newPage(), 'B');
  await b.page.goto(url);
  await b.running();
  await b.untilShown('tabs');
  await a.page.reload();
  await a.running();
  await b.untilShown('tabs');
  await a.page.waitForTimeout(1500);
  assert.equal(await a.shown('tabs'), false);
  assert.equal((await a.holds()) & 4, 0);
  assert.equal((await b.holds()) & 4, 4);
  assert.deepEqual([...a.problems, ...b.problems], []);
});
