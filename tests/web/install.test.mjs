// The page installed on a phone's home screen: its manifest is valid, its service worker
// keeps the page's files, a second visit downloads nothing again, and with the network cut a
// reload still reaches the menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { game, phone, start } from './page.mjs';

test('the page installs and starts again without a network', { timeout: 120_000 }, async (t) => {
  const { browser, server, url } = await start(t);
  const asked = [];
  server.on('request', (req) => asked.push(new URL(req.url, 'http://x').pathname));
  const context = await browser.newContext(phone);
  const g = game(await context.newPage(), 'page');
  await g.page.goto(url);
  await g.running();

  // The manifest as Chromium reads it: no errors, the fields a home-screen app needs, and
  // icons that are real pictures of their stated size.
  const cdp = await context.newCDPSession(g.page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
  const m = JSON.parse(manifest.data);
  assert.equal(m.display, 'fullscreen');
  assert.equal(m.orientation, 'landscape');
  assert.ok(m.name && m.short_name && m.start_url);
  for (const icon of m.icons) {
    const size = await g.page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return `${img.naturalWidth}x${img.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes, icon.src);
  }

  // The worker installs and takes the page over.
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await g.page.reload();
  await g.running();
  await g.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // The test's browser context is a private one, where nothing installs; nothing else may stand
  // in the way.
  const installable = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
    .filter((e) => e.errorId !== 'in-incognito');
  assert.deepEqual(installable, [], JSON.stringify(installable));

  // A second visit asks the server for none of the page's files.
  asked.length = 0;
  await g.page.reload();
  await g.running();
  assert.deepEqual(asked.filter((p) => !p.endsWith('/sw.js')), [], `asked again for ${asked}`);

  // The network cut: a reload still reaches the menu.
  await context.setOffline(true);
  await g.page.reload();
  await g.toMenu();
  assert.equal(await g.value('root.currentLabel'), '"playpage"');
  await g.shot('30-offline-start');
  await context.setOffline(false);
  assert.deepEqual(g.problems, []);
});
