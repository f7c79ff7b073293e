// What the page tests share: the page served on 127.0.0.1, headless
// Chromium, the game's trace read from the console, taps and tilts
// dispatched to the page, and the headless desktop build replaying a
// recording of the page's session.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const PAGE_DIR = process.env.TUMBLETOP_PAGE;
const DESKTOP = process.env.TUMBLETOP_DESKTOP;
const RESOURCES = process.env.TUMBLETOP_RESOURCES;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const WAIT_MS = 60000;
export const RECORDING = '/tmp/session.events';

export function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://page').pathname.replace(/\/$/, '/index.html');
    const file = path.join(PAGE_DIR, path.normalize(name));
    fs.readFile(file, (error, bytes) => {
      if (error || !file.startsWith(PAGE_DIR)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium from CHROMIUM, else the first `chromium` on the PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = (process.env.PATH ?? '').split(path.delimiter)
    .map((folder) => path.join(folder, 'chromium')).find((file) => fs.existsSync(file));
  if (!found) throw new Error('no chromium on the PATH (set CHROMIUM)');
  return found;
}

export function launchBrowser() {
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'];
  // Chromium will not start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A page of its own (its own storage) whose trace lines are collected.
export async function openGame(browser, server, query, viewport = { width: 480, height: 800 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...viewport, hasTouch: true });
  const game = { page, context, trace: [], warnings: [], base: `http://127.0.0.1:${server.address().port}/` };
  page.on('console', (message) => {
    const text = message.text();
    if (/^\d+ /.test(text)) game.trace.push(text);
    else game.warnings.push(text);
  });
  page.on('pageerror', (error) => game.warnings.push(String(error)));
  page.on('response', (response) => {
    if (!response.ok()) game.warnings.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(game.base + '?' + query);
  return game;
}

export async function waitForTrace(game, pattern) {
  const started = Date.now();
  while (!game.trace.some((line) => pattern.test(line))) {
    if (Date.now() - started > WAIT_MS) {
      throw new Error(`no trace line ${pattern} in ${WAIT_MS} ms; got:\n${game.trace.join('\n')}\n${game.warnings.join('\n')}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export async function waitFrames(game, count) {
  const until = (await game.page.evaluate(() => tumbletop.frame)) + count;
  await game.page.waitForFunction((frame) => tumbletop.frame >= frame, { timeout: WAIT_MS }, until);
}

// A finger down, held over a few frames, and lifted, in the page's pixels.
export async function tap(game, x, y) {
  await game.page.touchscreen.touchStart(x, y);
  await waitFrames(game, 3);
  await game.page.touchscreen.touchEnd();
  await waitFrames(game, 3);
}

// A reading as a phone's browser reports it: the push against gravity, m/s².
export async function motion(game, x, y, z) {
  await game.page.evaluate((x, y, z) => {
    window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x, y, z }, interval: 16,
    }));
  }, x, y, z);
}

// The canvas's picture right after the next frame, and that frame's number.
export async function capture(game) {
  const shot = await game.page.evaluate(() => tumbletop.capture());
  return { frame: shot.frame, png: Buffer.from(shot.png.split(',')[1], 'base64') };
}

export function rgbaOf(png) {
  const image = PNG.sync.read(png);
  return { width: image.width, height: image.height, data: image.data };
}

export const tracedUpTo = (lines, frame) => lines.filter((line) => parseInt(line, 10) <= frame);

// The headless desktop build plays `events` from a fresh save (or the given
// one) and takes its screenshot of `frame`: its picture and trace. Options
// that a recording does not carry (--practice) come in `options`; the page
// draws at design resolution, and so does the replay.
export function replayOnDesktop(events, frame, { saveBytes = null, options = [] } = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tumbletop-web-'));
  try {
    fs.writeFileSync(path.join(folder, 'session.events'), events);
    const save = path.join(folder, 'save');
    if (saveBytes) fs.writeFileSync(save, saveBytes);
    const shot = path.join(folder, 'shot.png');
    const output = execFileSync(DESKTOP, ['--headless', '--frames', String(frame + 1), '--events',
      path.join(folder, 'session.events'), '--screenshot', shot, '--at', String(frame), '--trace',
      '--save-file', save, '--resources', RESOURCES, '--design-resolution', ...options], { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } });
    return { png: fs.readFileSync(shot), trace: output.split('\n').filter((line) => line) };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

export async function recording(game) {
  return game.page.evaluate((file) => tumbletop.readFile(file), RECORDING);
}
