// The benchmark's peer: the resting scene of the game's page drawn with PixiJS, the fixed
// 800 x 480 stage stretched over the window as the game's is: a room for a background, six
// labelled boxes, the play clock ticking once a second and the inventory column. Like the
// game's page it draws only when something changed (here: the clock, and a resize).
import { Application, Container, Graphics, Text, Ticker } from 'pixi.js';

const W = 800, H = 480;
const app = new Application();
await app.init({
  width: window.innerWidth,
  height: window.innerHeight,
  resolution: window.devicePixelRatio,
  autoDensity: true,
  autoStart: false,
  antialias: true,
  background: '#000000',
  preference: 'webgl',
});
// Nothing animates: no ticker runs, neither the application's nor the one that watches the
// pointer (the scene takes no input).
app.ticker.stop();
Ticker.system.stop();
app.canvas.style.position = 'fixed';
app.canvas.style.inset = '0';
document.body.appendChild(app.canvas);

const stage = new Container();
app.stage.addChild(stage);

const room = new Graphics()
  .rect(0, 0, W, H).fill(0x6b5a48)
  .rect(0, 330, W, 150).fill(0x4a3b2e)
  .rect(0, 322, W, 10).fill(0x3a2e24)
  .rect(300, 60, 160, 110).fill(0x9fc4d8).stroke({ width: 6, color: 0x3a2e24 });
stage.addChild(room);

const style = { fontFamily: 'DejaVu Sans, Verdana, sans-serif', fontSize: 15, fill: 0xffffff };
const boxes = ['Cupboard', 'Painting', 'Chest', 'Lamp', 'Clock', 'Door'];
const colors = [0x8a5a3c, 0x4f7a5c, 0x7a4f6d, 0xc49a3c, 0x4f6a8a, 0x6d4f3c];
boxes.forEach((label, i) => {
  const x = 40 + (i % 3) * 210, y = 120 + Math.floor(i / 3) * 170;
  const box = new Container();
  box.addChild(new Graphics().roundRect(0, 0, 150, 100, 10).fill(colors[i])
    .stroke({ width: 3, color: 0x281e14 }));
  box.position.set(x, y);
  const t = new Text({ text: label, style });
  t.anchor.set(0.5);
  t.position.set(75, 50);
  box.addChild(t);
  stage.addChild(box);
});

const column = new Graphics().roundRect(700, 10, 90, 460, 8).fill({ color: 0x1d1a2b, alpha: 0.85 });
for (let i = 0; i < 5; i++) column.roundRect(712, 60 + i * 80, 66, 66, 6).fill(0x3a3452).stroke({ width: 2, color: 0xbed2f0 });
stage.addChild(column);

const clock = new Text({ text: '00:00', style: { ...style, fontSize: 22 } });
clock.position.set(20, 12);
stage.addChild(clock);

function fit() {
  app.renderer.resize(window.innerWidth, window.innerHeight);
  stage.scale.set(window.innerWidth / W, window.innerHeight / H);
  app.render();
}
window.addEventListener('resize', fit);
fit();
window.peerFirstFrameMs = performance.now();

let seconds = 0;
setInterval(() => {
  seconds++;
  const mm = String(Math.floor(seconds / 60)).padStart(2, '0');
  const ss = String(seconds % 60).padStart(2, '0');
  clock.text = `${mm}:${ss}`;
  app.render();
}, 1000);
