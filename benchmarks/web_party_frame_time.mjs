// How long a display frame of the party mode takes in the page (headless
// Chromium, the engine's software renderer compiled to WebAssembly) and in
// the headless desktop build replaying the page's recording of the same run,
// both drawing at design resolution as the page does.
// Needs the page built (scripts/web.sh --build-only), the desktop build and
// the test's packages (npm ci --prefix tests/web):
//   TUMBLETOP_PAGE=build-web/page TUMBLETOP_DESKTOP=build/platform/tumbletop \
//   TUMBLETOP_RESOURCES=build/resources node benchmarks/web_party_frame_time.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  launchBrowser, openGame, recording, RECORDING, serve, tap, waitForTrace, waitFrames,
} from '../tests/web/session.mjs';

const MEASURED_FRAMES = 600;
const PARTY_ROW = [384, 750];

function desktopSeconds(events, frames) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tumbletop-party-'));
  fs.writeFileSync(path.join(folder, 'run.events'), events);
  const started = process.hrtime.bigint();
  execFileSync(process.env.TUMBLETOP_DESKTOP, ['--headless', '--frames', String(frames), '--events',
    path.join(folder, 'run.events'), '--save-file', path.join(folder, 'save'), '--resources',
    process.env.TUMBLETOP_RESOURCES, '--design-resolution'],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy' } });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(folder, { recursive: true, force: true });
  return seconds;
}

const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.floor(values.length * share)];

const server = await serve();
const browser = await launchBrowser();
try {
  const game = await openGame(browser, server, `seed=7&size=768x1024&dpi=132&trace&mute&record=${RECORDING}`,
    { width: 768, height: 1024 });
  await waitForTrace(game, /menu menuMainWithParty$/);
  await tap(game, ...PARTY_ROW);
  await waitForTrace(game, /scene IPadMeleeMultiGame$/);
  await waitFrames(game, 60);
  const first = await game.page.evaluate(() => tumbletop.frameMilliseconds.length);
  await waitFrames(game, MEASURED_FRAMES);
  const page = await game.page.evaluate((from, count) => tumbletop.frameMilliseconds.slice(from, from + count),
    first, MEASURED_FRAMES);
  const events = await recording(game);
  const desktop = (desktopSeconds(events, first + MEASURED_FRAMES) - desktopSeconds(events, first)) * 1000 /
    MEASURED_FRAMES;
  console.log(`party mode, 768x1024, ${MEASURED_FRAMES} frames from frame ${first}:`);
  console.log(`  page (Chromium, WebAssembly): mean ${mean(page).toFixed(2)} ms, 95th percentile ${percentile(page, 0.95).toFixed(2)} ms`);
  console.log(`  desktop headless (native):    mean ${desktop.toFixed(2)} ms`);
} finally {
  await browser.close();
  server.close();
}
