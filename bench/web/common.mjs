// What the page benchmarks share: the processor time of the browser's processes, and the way
// from the splash into the game's first scene.
import { readFileSync, readdirSync } from 'node:fs';

// Every process below this one: Chromium and its renderer, GPU and utility processes.
export function treeCpuSeconds(rootPid = process.pid) {
  const hz = 100;  // USER_HZ on Linux
  const procs = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.set(Number(d), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / hz });
    } catch {}
  }
  let total = 0;
  for (const [pid, p] of procs) {
    if (pid === rootPid) continue;
    for (let q = pid; q > 1; q = procs.get(q)?.ppid ?? 0)
      if (q === rootPid) { total += p.cpu; break; }
  }
  return total;
}

// The game's page: through the splash, Play and Next into its first scene, where it rests.
export async function intoScene(page) {
  const until = (n, w) => page.waitForFunction(([x, y]) => window.escapeTest.value(x) === y, [n, w],
                                               { timeout: 30_000, polling: 50 });
  const tap = async (path) => {
    const p = await page.evaluate((q) => window.escapeTest.point(q), path);
    await page.touchscreen.tap(p.x, p.y);
  };
  await until('root.currentLabel', '"playpage"');
  await until('sim.interstitial.visible', 'true');
  await tap('sim.interstitial.close');
  await page.waitForTimeout(500);
  await tap('play_btn');
  await until('root.currentLabel', '"instrcutionpage"');
  await until('next_btn.buttonMode', 'true');
  await tap('next_btn');
  await until('root.currentLabel', '"main"');
  await until('Ads.inputLocked', 'false');
}
