// The browser build played as a phone: Debian's chromium through playwright-core, touch
// input, a landscape phone viewport, a tilt reading set through the DevTools protocol, and a
// fresh profile. Accepts the policy, claims the daily prize (each picture shown must already
// be in IndexedDB, and a reload at once keeps the coins), reads the settings' word on the
// browser's storage, makes one copy into IndexedDB fail and one never answer (the game goes
// on and copies again), plays career level 0 with the stick and FIRE, pauses and resumes, lets
// the autopilot win it, then reloads and checks the payout and the unlocked level are kept.
// The game's server for the connectivity ping is a second local server: the game sees
// itself online while it answers and offline once it is gone. Also checks that a second tab
// is refused and that a screenshot of the battle is not blank.
//
//   node web/tests/phone_test.mjs BUILD_DIR [SCREENSHOT_DIR]
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, devices } from 'playwright-core';
import { decodePng } from './png.mjs';

const [buildDir, shotDir = join(tmpdir(), 'seawick-phone-shots')] = process.argv.slice(2);
if (!buildDir) throw new Error('usage: phone_test.mjs BUILD_DIR [SCREENSHOT_DIR]');
mkdirSync(shotDir, { recursive: true });

// Rendering in software, and nothing of the browser's own reaching the network.
const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) chromiumArgs.push('--no-sandbox');

// The browser: SEAWICK_CHROMIUM when set, else the first chromium on PATH.
function findChromium() {
  if (process.env.SEAWICK_CHROMIUM) return process.env.SEAWICK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = join(dir || '.', 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error('no chromium on PATH (scripts/web.sh installs it; SEAWICK_CHROMIUM names another)');
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [new URL('../serve.py', import.meta.url).pathname, folder, '127.0.0.1:0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/http:\/\/\S+/);
      if (m) resolve({ server, address: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`serve.py exited with ${code}`)));
  });
}

const dump = (page) => page.evaluate(() => Module.dumpState());
const coins = (state) => state.prefs.Coins;
const labelText = (state, suffix) => (state.labels.find((l) => l.path.endsWith(suffix)) || {}).text;

// Waits until the screen has shown the world as the state was read: a frame held back for
// its store write is drawn only once the write is safe.
async function waitShown(page, state, seconds = 20) {
  await page.waitForFunction((frame) => Module.lastDrawnFrame >= frame, state.frames, { timeout: seconds * 1000 });
}

// The pictures shown since the last call, each checked against IndexedDB.
async function shownDurable(page, what) {
  const results = await page.evaluate(() => shownDurable.results());
  const bad = results.filter((r) => r.differing.length);
  if (process.env.SEAWICK_TEST_VERBOSE) {
    const changed = {};
    for (const r of results) for (const path of r.changed) changed[path] = (changed[path] || 0) + 1;
    console.log(`${what}: files changed before the pictures shown:`, changed);
  }
  check(results.length > 0 && bad.length === 0,
        `${what}: each of the ${results.length} picture(s) shown after a store write was already in IndexedDB` +
        (bad.length ? ` (not yet: ${bad[0].differing.join(', ')})` : ''));
}

// The game's own check before an advert (a reachable network, then the timed ping of its
// server): true online, false offline, null when it never answered. The check needs the
// menu's ping component (the menu may still be loading). A slow answer on a busy machine
// reads as offline, so an online answer gets a few tries.
async function seenOnline(page, tries) {
  let answer = null;
  for (let waits = 0; tries > 0 && answer !== true && waits < 40; waits++) {
    if (await page.evaluate(() => Module._seawick_check_online()) !== 0) {
      await page.waitForTimeout(500);
      continue;
    }
    tries--;
    // The ping times out after a second of frame time: a few seconds at the frame rates of
    // software drawing, more while a scene loads.
    const end = Date.now() + 20000;
    let result = -1;
    while (result < 0 && Date.now() < end) {
      await page.waitForTimeout(100);
      result = await page.evaluate(() => Module._seawick_online());
    }
    if (result >= 0) answer = result === 1;
    if (process.env.SEAWICK_TEST_VERBOSE)
      console.log(`connectivity check: ${result} (ping ${await page.evaluate(() => Module._seawick_online_ping_ms())} ms)`);
  }
  return answer;
}

async function waitFor(page, what, predicate, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await dump(page).catch(() => null);
    if (state && predicate(state)) return state;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(200);
  }
}

async function started(page) {
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 120000 });
  return page.evaluate(() => Module.firstFrameMs);
}

// Fingers through the DevTools protocol, so that several can be down at once.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, cdp, target) {
  if (target !== 'btnCloseAd' && target !== 'btnSkipAd') await closeAdverts(page, cdp);
  const rect = await waitForElement(page, target);
  const at = { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2, id: 1 };
  await touch(cdp, 'touchStart', [at]);
  await page.waitForTimeout(120);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(250);
  if (process.env.SEAWICK_TEST_VERBOSE)
    console.log(`tapped ${target} at ${Math.round(at.x)},${Math.round(at.y)}: panels`, (await dump(page)).panels.filter((p) => p.split('/').length <= 2).join(' '));
}

// An advert over the game (as a player meets it): closed by its close button once it can be.
async function closeAdverts(page, cdp) {
  const end = Date.now() + 30000;
  while ((await dump(page)).panels.some((p) => p.startsWith('AdsCanvas/AdInterstitial') || p.startsWith('AdsCanvas/AdVideo'))) {
    if (Date.now() > end) throw new Error('an advert never closed');
    for (const button of ['btnCloseAd', 'btnSkipAd'])
      if (await page.evaluate((t) => Module.elementRect(t), button)) await tap(page, cdp, button);
    await page.waitForTimeout(700);
  }
}

// Taps target until next shows (an advert opening over the game can take a tap).
async function step(page, cdp, target, next) {
  for (let attempt = 0; attempt < 4; attempt++) {
    await tap(page, cdp, target);
    const shown = await waitForElement(page, next, 4).then(() => true).catch(() => false);
    if (shown) return;
  }
  throw new Error(`tapping ${target} never showed ${next}`);
}

async function waitForElement(page, target, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const rect = await page.evaluate((t) => Module.elementRect(t), target);
    if (rect) return rect;
    if (Date.now() > end) throw new Error(`${target} never appeared`);
    await page.waitForTimeout(200);
  }
}

// The share of pixels that differ clearly from the most common colour.
function variety(png) {
  const { width, height, pixels } = decodePng(png);
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += 4) {
    const key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const most = Math.max(...counts.values());
  return 1 - most / (width * height);
}

const { server, address } = await serve(buildDir);
// The game's server, on another origin: the connectivity ping's HEAD must carry CORS headers.
const gameServer = await serve(buildDir);
const pageAddress = `${address}?ping=${new URL(gameServer.address).host}`;
const profile = mkdtempSync(join(tmpdir(), 'seawick-profile-'));
const phone = devices['Pixel 7 landscape'];
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), args: chromiumArgs, headless: true, ...phone,
});
try {
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const cdp = await context.newCDPSession(page);
  // Tilt: the phone's right edge lowered (about 20 degrees). Sensors are set before the page loads.
  for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope'])
    await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type, metadata: { available: true } });
  await cdp.send('Emulation.setSensorOverrideReadings', { type: 'accelerometer', reading: { xyz: { x: -3.3, y: 0, z: 9.2 } } });
  await cdp.send('Emulation.setSensorOverrideReadings', { type: 'linear-acceleration', reading: { xyz: { x: 0, y: 0, z: 0 } } });
  await cdp.send('Emulation.setSensorOverrideReadings', { type: 'gyroscope', reading: { xyz: { x: 0, y: 0, z: 0 } } });
  await page.addInitScript(() => {
    window.lastMotion = null;
    window.addEventListener('devicemotion', (e) => { window.lastMotion = e.accelerationIncludingGravity?.x ?? null; });
  });
  await page.addInitScript({ path: join(dirname(fileURLToPath(import.meta.url)), 'shown_durable.js') });

  await page.goto(pageAddress);
  const firstFrame = await started(page);
  console.log(`first frame after ${Math.round(firstFrame)} ms`);
  const size = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
                                            css: innerWidth, cssH: innerHeight, dpr: devicePixelRatio }));
  check(size.w === Math.round(size.css * size.dpr) && size.h === Math.round(size.cssH * size.dpr),
        `drawing buffer follows the window at the pixel ratio (${size.w}x${size.h} for ${size.css}x${size.cssH} at ${size.dpr})`);
  const motion = await page.waitForFunction(() => window.lastMotion, null, { timeout: 5000 })
    .then((h) => h.jsonValue()).catch(() => null);
  check(motion !== null && Math.abs(motion + 3.3) < 0.01, `the tilt reading reaches the page (${motion})`);

  // A second tab of the same game is refused.
  const second = await context.newPage();
  await second.goto(pageAddress);
  await second.waitForTimeout(1500);
  const refused = await second.evaluate(() => document.getElementById('status').textContent);
  check(/already open in another tab/.test(refused), 'a second tab is refused');
  await second.close();

  let state = await waitFor(page, 'the policy', (s) => s.panels.some((p) => p.includes('policy')), 60);
  await closeAdverts(page, cdp);
  await tap(page, cdp, 'btnAcceptPolicy');
  check(await page.evaluate(() => document.fullscreenElement !== null), 'the first touch went full screen');
  check(await seenOnline(page, 3) === true, 'the game sees itself online while its server answers the ping');
  await closeAdverts(page, cdp);
  await page.evaluate(() => shownDurable.start());
  await tap(page, cdp, 'btnOpenDailyPrize');
  await tap(page, cdp, 'btnClaimPrize');
  state = await waitFor(page, 'the prize', (s) => (coins(s) ?? 0) > 0);
  const prize = coins(state);
  check(prize > 0, `the daily prize paid ${prize} coins`);
  await waitShown(page, state);
  await shownDurable(page, 'the prize');
  // Reloaded the moment the payout is on screen: the coins are in IndexedDB already.
  await page.reload();
  await started(page);
  state = await dump(page);
  check(coins(state) === prize, `the prize is kept across a reload made as soon as it showed (${coins(state)})`);

  // The settings say whether the browser may clear the progress: only when it refused to keep it.
  await closeAdverts(page, cdp);
  await step(page, cdp, 'btnOpenSettings', 'btnCloseSettings');
  state = await dump(page);
  const persisted = await page.evaluate(() => Module.storagePersisted);
  const warned = state.labels.some((l) => l.path.endsWith('settingsPanel/storageWarning'));
  check(persisted !== undefined && warned === (persisted === false),
        `the settings ${warned ? 'say' : 'do not say'} progress may be cleared (the browser ${persisted ? 'keeps' : 'refused to keep'} the storage)`);
  await page.screenshot({ path: join(shotDir, 'settings.png') });

  // A copy into IndexedDB that fails: the player is told, the game goes on, and the store is
  // copied again soon after.
  const copies = await page.evaluate(() => {
    const syncfs = FS.syncfs;
    FS.syncfs = (populate, callback) => { FS.syncfs = syncfs; setTimeout(() => callback(new Error('refused by the test')), 50); };
    return { synced: Module.seawickStore.synced, drawn: Module.lastDrawnFrame };
  });
  await tap(page, cdp, 'btnSetSound');
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(shotDir, 'copy_failed.png') });
  const failed = await page.waitForFunction((before) => Module.seawickStore.failed === 1 &&
      Module.seawickStore.synced > before.synced && !Module.seawickStore.written && Module.lastDrawnFrame > before.drawn + 5,
      copies, { timeout: 20000 }).then(() => true).catch(() => false);
  check(failed, 'a failed copy into IndexedDB: the game goes on and copies the store again');
  // A copy that never answers is given up on after 5 s: the frames go on and the next copy runs.
  const hung = await page.evaluate(() => {
    const syncfs = FS.syncfs;
    FS.syncfs = () => { FS.syncfs = syncfs; };
    return { synced: Module.seawickStore.synced, drawn: Module.lastDrawnFrame };
  });
  await tap(page, cdp, 'btnSetSound');
  const gaveUp = await page.waitForFunction((before) => Module.seawickStore.failed === 2 &&
      Module.seawickStore.synced > before.synced && !Module.seawickStore.written && Module.lastDrawnFrame > before.drawn + 5,
      hung, { timeout: 20000 }).then(() => true).catch(() => false);
  check(gaveUp, 'a copy into IndexedDB that never answers: given up on after 5 s, the game goes on and copies again');
  await tap(page, cdp, 'btnSetSound');
  await tap(page, cdp, 'btnCloseSettings');

  await step(page, cdp, 'btnPlay', 'btnContinue');
  await step(page, cdp, 'btnContinue', 'btnSelectMode0');
  await step(page, cdp, 'btnSelectMode0', 'btnSelectLevel0');
  await tap(page, cdp, 'btnSelectLevel0');
  await tap(page, cdp, 'btnStartBattle');
  state = await waitFor(page, 'the battle', (s) => s.scene === 'CareerMode', 60);
  check(true, 'career level 0 started');
  // The briefing, then the controls.
  for (let i = 0; i < 4 && await page.evaluate(() => Module.elementRect('btnNextObjective')); i++)
    await tap(page, cdp, 'btnNextObjective');
  const stick = await waitForElement(page, 'Stick');
  const fire = await waitForElement(page, 'Fire1');
  const stickAt = { x: stick.x + stick.width / 2, y: stick.y + stick.height / 2, id: 1 };
  const pushed = { ...stickAt, y: stickAt.y - stick.height * 0.45 };
  const fireAt = { x: fire.x + fire.width / 2, y: fire.y + fire.height / 2, id: 2 };
  const before = await dump(page);
  await touch(cdp, 'touchStart', [stickAt]);
  await touch(cdp, 'touchMove', [pushed]);
  const playStart = Date.now();
  let frames = await page.evaluate(() => Module.dumpState().frames);
  for (let i = 0; i < 12; i++) {
    await touch(cdp, 'touchStart', [pushed, fireAt]);
    await page.waitForTimeout(250);
    await touch(cdp, 'touchEnd', [pushed]);
    await page.waitForTimeout(250);
  }
  frames = (await page.evaluate(() => Module.dumpState().frames)) - frames;
  const fps = frames / ((Date.now() - playStart) / 1000);
  await touch(cdp, 'touchEnd', []);
  console.log(`battle at ${fps.toFixed(1)} frames a second (${size.w}x${size.h})`);
  const after = await dump(page);
  const player = (s) => s.objects.find((o) => o.tag === 'Player');
  const moved = player(before) && player(after) &&
      Math.hypot(player(after).position[0] - player(before).position[0], player(after).position[2] - player(before).position[2]);
  check(moved > 1, `the stick moved the player's boat (${moved && moved.toFixed(1)} m)`);
  check(after.global.TotalKill !== undefined, 'the battle state reads from the page');
  const shot = await page.screenshot({ path: join(shotDir, 'battle.png') });
  const varied = variety(shot);
  check(varied > 0.2, `the battle screenshot is not blank (${(varied * 100).toFixed(0)}% away from its main colour)`);

  const paused = (s) => s.panels.some((p) => p.endsWith('pausePanel'));
  await tap(page, cdp, 'btnPause');
  state = await waitFor(page, 'the pause panel', paused, 10).catch(() => null);
  check(state !== null, 'the pause panel shows');
  // Online, the pause may bring an advert that takes the first tap.
  state = null;
  for (let attempt = 0; attempt < 4 && !state; attempt++) {
    if (attempt > 0 && !paused(await dump(page))) break;
    await tap(page, cdp, 'Canvas/pausePanel/btnResume');
    state = await waitFor(page, 'the game to resume', (s) => !paused(s), 5).catch(() => null);
  }
  if (!state) state = await waitFor(page, 'the game to resume', (s) => !paused(s), 5).catch(() => null);
  check(state !== null, 'the game resumes');

  // The autopilot finishes the battle (as --autopilot plays natively); the win pays and unlocks.
  const coinsBefore = coins(await dump(page));
  await page.evaluate(() => shownDurable.start());
  const syncsBefore = await page.evaluate(() => Module.seawickStore.synced);
  const winStart = Date.now();
  check(await page.evaluate(() => Module._seawick_start_autopilot()) === 0, 'the autopilot takes over');
  const won = (s) => s.global.isGameSuccess && s.panels.some((p) => p.endsWith('gameSuccessPanel'));
  state = await waitFor(page, 'the win', won, 240).catch(() => null);
  check(state !== null, `career level 0 won (${Math.round((Date.now() - winStart) / 1000)} s after the autopilot took over)`);
  if (state) {
    const payout = Number(labelText(state, 'gameSuccessPanel/total'));
    check(Number.isInteger(payout) && coins(state) === coinsBefore + payout,
          `the win paid ${payout} coins (${coinsBefore} -> ${coins(state)})`);
    check(state.prefs.LevelsUnlockedCareer === 1, `the win unlocked level 1 (${state.prefs.LevelsUnlockedCareer})`);
    await waitShown(page, state);
    await shownDurable(page, 'the win');
    await closeAdverts(page, cdp);
    await page.screenshot({ path: join(shotDir, 'won.png') });
  }
  console.log(`the battle's frames copied the store ${await page.evaluate(() => Module.seawickStore.synced) - syncsBefore} time(s)`);
  state = await dump(page);
  const kept = { coins: coins(state), prefs: state.prefs };

  // Reloaded the moment the win is on screen.
  await page.reload();
  await started(page);
  state = await dump(page);
  check(coins(state) === kept.coins, `coins kept across a reload (${coins(state)})`);
  const level = state.prefs.LevelsUnlockedCareer ?? null;
  check(level === 1, `level 1 is still unlocked after the reload (${level})`);
  const changed = Object.keys({ ...kept.prefs, ...state.prefs })
    .filter((k) => JSON.stringify(kept.prefs[k]) !== JSON.stringify(state.prefs[k]));
  check(changed.length === 0, `every stored value kept across a reload${changed.length ? ' (changed: ' + changed.join(', ') + ')' : ''}`);
  await waitForElement(page, 'btnPlay').catch(() => {});
  await page.screenshot({ path: join(shotDir, 'menu_after_reload.png') });

  // The game's server gone: its ping is refused and the game sees itself offline.
  gameServer.server.kill();
  await new Promise((resolve) => gameServer.server.once('exit', resolve));
  check(await seenOnline(page, 1) === false, 'the game sees itself offline once its server is gone');

  // Installed: the service worker keeps the game's files, so it starts with the server gone.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((n) => n.startsWith('seawick-'));
    return names.length === 1 && !!(await (await caches.open(names[0])).match('seawick.wasm'));
  });
  check(cached, 'the service worker cached the game');
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  check(manifest.icons.length >= 2 && manifest.display === 'fullscreen', 'the manifest names the icons and full screen');
  server.kill();
  await page.reload();
  await started(page);
  state = await dump(page);
  check(coins(state) === kept.coins, 'with the server gone the game starts from its offline copy, progress and all');

  // Held upright: the page asks to turn the phone; the drawing buffer follows the new shape.
  await page.setViewportSize({ width: 360, height: 863 });
  await page.waitForTimeout(1500);
  const upright = await page.evaluate(() => ({
    turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
    w: Module.canvas.width, h: Module.canvas.height, dpr: devicePixelRatio }));
  check(upright.turn, 'a phone held upright is asked to turn');
  check(upright.w === Math.round(360 * upright.dpr) && upright.h === Math.round(863 * upright.dpr),
        `the drawing buffer follows the rotation (${upright.w}x${upright.h})`);
} catch (error) {
  console.log('FAIL', error.message);
  failures++;
} finally {
  await context.close();
  server.kill();
  gameServer.server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
