// The browser build in headless Chromium, played with dispatched touches and
// motion events, against the headless desktop build replaying the page's own
// recording of the same session: the canvas must match its screenshot pixel
// for pixel and the console must carry the same trace.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import {
  capture, launchBrowser, motion, openGame, recording, RECORDING, replayOnDesktop, rgbaOf, serve,
  tap, tracedUpTo, waitForTrace, waitFrames,
} from './session.mjs';

const SESSION = `seed=7&size=480x800&dpi=160&trace&record=${RECORDING}`;

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

function assertSamePicture(pagePng, desktopPng, what) {
  const page = rgbaOf(pagePng);
  const desktop = rgbaOf(desktopPng);
  assert.deepEqual([page.width, page.height], [desktop.width, desktop.height], what);
  const differing = page.data.findIndex((byte, i) => byte !== desktop.data[i]);
  assert.equal(differing, -1, `${what}: the pictures differ first at pixel ${differing >> 2}`);
}

// Captures the canvas, replays the recording on the desktop and compares both.
async function assertPlaysAsOnDesktop(game, desktopOptions = {}) {
  const shot = await capture(game);
  const events = await recording(game);
  const desktop = replayOnDesktop(events, shot.frame, desktopOptions);
  assertSamePicture(shot.png, desktop.png, `frame ${shot.frame}`);
  assert.deepEqual(tracedUpTo(game.trace, shot.frame), tracedUpTo(desktop.trace, shot.frame));
  return { ...shot, events };
}

// The same session with the phone held still all along draws another picture.
function assertMotionMattered(played, desktopOptions) {
  const still = played.events.replace(/ accel .*/g, ' accel 0 -0.7071067811865476 -0.7071067811865476');
  const unmoved = replayOnDesktop(still, played.frame, desktopOptions);
  assert.notDeepEqual(rgbaOf(unmoved.png).data, rgbaOf(played.png).data, 'the motion changed nothing');
}

async function intoTheChallenge(game) {
  await waitForTrace(game, /menu menuMain$/);
  await tap(game, 240, 434);
  await waitForTrace(game, /menu menuOnePlayer$/);
  await tap(game, 240, 530);
  await waitForTrace(game, /scene OnePlayerMultiGame$/);
  await waitFrames(game, 150);
  // Below the boxes: the first touch only starts the run.
  await tap(game, 240, 790);
  await waitForTrace(game, /start box=\d+ index=\d+/);
}

// The menu's sound popup, opened, and its music toggle, in the page's pixels.
async function openSoundPopup(game) {
  await waitForTrace(game, /menu menuMain$/);
  await tap(game, 399, 33);
}
const MUSIC_TOGGLE = [273, 96];
const SAVE_KEY = 'tumbletop:data/save';
const storedSave = (game) => game.page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);

async function reload(game) {
  game.trace.length = 0;
  game.warnings.length = 0;
  await game.page.reload();
}

describe('the page', () => {
  test('plays through the menus into a challenge run as the desktop does', async () => {
    const game = await openGame(browser, server, SESSION);
    await intoTheChallenge(game);
    await waitFrames(game, 45);
    await assertPlaysAsOnDesktop(game);
  });

  test('the phone\'s tilt reaches the flasks', async () => {
    const game = await openGame(browser, server, `${SESSION}&practice=flasks`);
    await waitForTrace(game, /start box=0 index=\d+ MinigameFlasks/);
    // Right side down by about 30 degrees, held.
    await motion(game, -4.9, 6.0, 6.0);
    await waitFrames(game, 60);
    const events = await recording(game);
    assert.match(events, /accel 0\.49966\d* -0\.61182\d* -0\.61182\d*/);
    const flasks = { options: ['--practice', 'flasks'] };
    assertMotionMattered(await assertPlaysAsOnDesktop(game, flasks), flasks);
  });

  test('a shake of the phone reaches the castle', async () => {
    const game = await openGame(browser, server, `${SESSION}&practice=castle`);
    await waitForTrace(game, /start box=0 index=\d+ MinigameCastle/);
    for (let jolt = 0; jolt < 20; ++jolt) {
      const push = jolt % 2 ? 30 : -30;
      await motion(game, push, 9.8 + push, push);
      await waitFrames(game, 1);
    }
    await motion(game, 0, 9.8, 0);
    await waitFrames(game, 10);
    const castle = { options: ['--practice', 'castle'] };
    assertMotionMattered(await assertPlaysAsOnDesktop(game, castle), castle);
  });

  test('keeps the settings in the browser\'s storage across a reload', async () => {
    const game = await openGame(browser, server, SESSION);
    await openSoundPopup(game);
    assert.equal(await storedSave(game), null, 'nothing is stored before a change');
    await tap(game, ...MUSIC_TOGGLE);
    const stored = Buffer.from(await storedSave(game), 'base64');
    assert.equal(stored.length, 18);
    assert.deepEqual([stored.readInt32LE(0), stored[16], stored[17]], [2, 0, 1], 'version, music off, sfx on');

    await reload(game);
    await openSoundPopup(game);
    // The reloaded page draws "music off", as the desktop does from that save, not the default.
    const played = await assertPlaysAsOnDesktop(game, { saveBytes: stored });
    const fresh = replayOnDesktop(played.events, played.frame);
    assert.notDeepEqual(rgbaOf(fresh.png).data, rgbaOf(played.png).data, 'the stored save was not read');
  });

  test('a damaged stored value gives the defaults', async () => {
    const game = await openGame(browser, server, SESSION);
    await waitForTrace(game, /scene NameScreen$/);
    await game.page.evaluate((key) => localStorage.setItem(key, 'not a save!'), SAVE_KEY);
    await reload(game);
    await openSoundPopup(game);
    await assertPlaysAsOnDesktop(game);
    assert.ok(game.warnings.some((line) => /damaged/.test(line)), game.warnings.join('\n'));
  });

  test('sound starts on the first touch, every file decoded once, at the desktop\'s mix', async () => {
    const game = await openGame(browser, server, SESSION);
    await waitForTrace(game, /menu menuMain$/);
    const sound = () => game.page.evaluate(() => {
      const audio = Module.audio;
      const buffers = Object.values(audio.buffers);
      return {
        states: [audio.effects.context.state, audio.music.context.state],
        decoded: buffers.filter((entry) => entry.buffer).length,
        files: Object.keys(audio.buffers).length,
        music: audio.musicSource?.loop ?? null,
        gains: [audio.effects.gain.gain.value, audio.music.gain.gain.value],
      };
    });
    assert.notEqual((await sound()).states[0], 'running', 'no sound before the player touches');
    await tap(game, 399, 33);
    const heard = await sound();
    const files = fs.readdirSync(process.env.TUMBLETOP_RESOURCES).filter((name) => /\.(wav|ogg)$/.test(name));
    assert.deepEqual(heard.states, ['running', 'running']);
    assert.equal(heard.files, files.length, 'every effect and the music');
    assert.equal(heard.decoded, heard.files);
    assert.equal(heard.music, true, 'the music loops');
    assert.equal(heard.gains[0], 1);
    assert.ok(Math.abs(heard.gains[1] - 10 ** (-8 / 20)) < 1e-6, 'the music 8 dB under the effects');
    assert.deepEqual(game.warnings.filter((line) => /sound/.test(line)), []);
  });

  test('the page\'s size decides the game\'s size, and a phone\'s pointer its density', async () => {
    const game = await openGame(browser, server, `trace&record=${RECORDING}`, { width: 390, height: 844 });
    await waitForTrace(game, /menu menuMain$/);
    const header = (await recording(game)).split('\n')[0];
    assert.match(header, / size=390x844 dpi=(160|96),(160|96)$/);
    const canvas = await game.page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth]);
    assert.deepEqual(canvas, [390, 844, 390]);
  });

  test('a browser without WebAssembly gets a clear message', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const message = await page.$eval('#message', (element) => (element.hidden ? '' : element.textContent));
    assert.match(message, /needs a browser that runs WebAssembly/);
    await context.close();
  });

  test('each finger is a touch of its own, a finger leaving the picture ends there, the mouse is finger 0', async () => {
    // The picture keeps its aspect: 480 x 800 in a page 900 high leaves 50 pixels above and below.
    const game = await openGame(browser, server, SESSION, { width: 480, height: 900 });
    await waitForTrace(game, /menu menuNone$/);
    const cdp = await game.page.createCDPSession();
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await touch('touchStart', [{ x: 100, y: 150, id: 7 }]);
    await touch('touchStart', [{ x: 100, y: 150, id: 7 }, { x: 300, y: 450, id: 8 }]);
    await waitFrames(game, 2);
    await touch('touchMove', [{ x: 100, y: 150, id: 7 }, { x: 300, y: 880, id: 8 }]);
    await touch('touchMove', [{ x: 110, y: 150, id: 7 }]);
    await touch('touchEnd', []);
    await waitFrames(game, 2);
    await game.page.mouse.move(200, 250);
    await game.page.mouse.down();
    await game.page.mouse.move(220, 250);
    await game.page.mouse.up();
    await game.page.keyboard.press('Escape');
    await waitFrames(game, 2);
    const inputs = (await recording(game)).split('\n').filter((line) => /touch|back/.test(line))
      .map((line) => line.replace(/^\d+ /, ''));
    assert.deepEqual(inputs, [
      'touch-began 1 100 100',
      'touch-began 2 300 400',
      'touch-ended 2 300 800',
      'touch-moved 1 110 100',
      'touch-ended 1 110 100',
      'touch-began 0 200 200',
      'touch-moved 0 220 200',
      'touch-ended 0 220 200',
      'back',
    ]);
  });

  test('the arrow keys tip the phone as on the desktop', async () => {
    const game = await openGame(browser, server, SESSION);
    await waitForTrace(game, /scene NameScreen$/);
    await game.page.keyboard.down('ArrowRight');
    await waitFrames(game, 30);
    await game.page.keyboard.up('ArrowRight');
    const readings = (await recording(game)).split('\n').filter((line) => / accel /.test(line))
      .map((line) => Number(line.split(' ')[2]));
    // Eased toward 35 degrees: sin 35° = 0.574.
    assert.ok(Math.max(...readings) > 0.57 && Math.max(...readings) < 0.574, String(Math.max(...readings)));
  });

  test('a hidden page goes to the background and comes back when shown', async () => {
    const game = await openGame(browser, server, SESSION);
    await waitForTrace(game, /scene NameScreen$/);
    const show = (hidden) => game.page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { get: () => hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible'), configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await show(true);
    await waitFrames(game, 5);
    await show(false);
    await waitFrames(game, 2);
    const changes = (await recording(game)).split('\n').filter((line) => /ground$/.test(line));
    assert.deepEqual(changes.map((line) => line.split(' ')[1]), ['background', 'foreground']);
    assert.ok(parseInt(changes[1], 10) - parseInt(changes[0], 10) >= 5, 'the frames go on counting meanwhile');
  });

  test('a loading screen shows while the resources download, then the game', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setRequestInterception(true);
    let resources = null;
    page.on('request', (request) => {
      if (request.url().endsWith('.data')) resources = request;
      else request.continue();
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/?size=480x800`);
    for (let waited = 0; !resources && waited < 600; ++waited) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const shown = () => page.evaluate(() => [!document.getElementById('loading').hidden,
      getComputedStyle(canvas).display !== 'none', document.getElementById('percent').textContent]);
    assert.deepEqual((await shown()).slice(0, 2), [true, false], 'the loading screen, no canvas yet');
    assert.ok(resources, 'the resources were asked for');
    await resources.continue();
    await page.waitForFunction(() => tumbletop.frame >= 0, { timeout: 60000 });
    assert.deepEqual(await shown(), [false, true, '100%']);
    await context.close();
  });

  test('an option the game refuses is said on the page', async () => {
    const game = await openGame(browser, server, 'size=wide');
    await game.page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 60000 });
    const message = await game.page.$eval('#message', (element) => element.textContent);
    assert.match(message, /cannot start: bad .*"wide"/);
    const desktopOnly = await openGame(browser, server, 'headless&frames=10');
    await desktopOnly.page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 60000 });
    assert.match(await desktopOnly.page.$eval('#message', (element) => element.textContent),
      /headless is for the desktop program only/);
  });
});
