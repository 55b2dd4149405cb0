// The game in headless Chromium on a phone's viewport, in portrait and in landscape: it loads,
// the orientation instruction closes with a tap and stays closed after a reload, a tap on the
// main menu's play button and on the city map's Play starts a match, a tapped covered piece
// turns face up, a match in progress survives a reload, and the page starts again offline from
// its service worker. The project's
// scripts also run in the page, and the computer plays the self-play series of the native engine
// there move for move. Any page error fails the test.
//
//   node --test tests/web/        (after bash scripts/web.sh --build)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve.js');

const root = path.resolve(__dirname, '../..');
const site = path.join(root, 'build-web/site');
const shots = path.join(root, 'build-web/test-shots');
const port = Number(process.env.HB_WEB_TEST_PORT || 8391);
const base = 'http://127.0.0.1:' + port + '/';

function chromiumPath() {
  if (process.env.HB_CHROMIUM) return process.env.HB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set HB_CHROMIUM)');
}

let browser, server;
test.before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site, port, { '/scripts/': path.join(root, 'tests/scripts'), '/web-scripts/': __dirname });
  browser = await chromium.launch({
    executablePath: chromiumPath(), headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Polls a check line of the game until it holds.
async function until(page, line, timeout = 15000) {
  const start = Date.now();
  let last = '';
  while (Date.now() - start < timeout) {
    last = await page.evaluate((l) => window.halfboard.started ? window.halfboard.check(l) : 'not started', line);
    if (last === '') return Date.now() - start;
    await page.waitForTimeout(100);
  }
  throw new Error(line + ': ' + last);
}

async function started(page) {
  await page.waitForFunction(() => window.halfboard && (window.halfboard.started || window.halfboard.error),
    null, { timeout: 30000 });
  const error = await page.evaluate(() => window.halfboard.error);
  assert.strictEqual(error, '', error);
}

async function tapAt(page, at, what) {
  assert.ok(at, what + ' is not on screen');
  await page.touchscreen.tap(at.x, at.y);
}
const locate = (page, name) => page.evaluate((n) => window.halfboard.locate(n), name);

const phones = [
  { name: 'portrait', viewport: { width: 390, height: 844 } },
  { name: 'landscape', viewport: { width: 844, height: 390 } },
];

for (const phone of phones) {
  test('a phone in ' + phone.name + ' plays a match, keeps its progress and starts offline', async () => {
    const context = await browser.newContext({
      viewport: phone.viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      const loaded = Date.now();
      await page.goto(base);
      await started(page);
      await until(page, 'expect scene mainMenu');
      console.log(phone.name + ': main menu after ' + (Date.now() - loaded) + ' ms');
      await until(page, 'overlay orientationInstruction');
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(shots, 'orientation-' + phone.name + '.png'), scale: 'css' });
      await tapAt(page, await locate(page, 'instructionPanel'), 'the instruction');
      await until(page, 'overlay none');

      // Once closed, it stays closed.
      await page.waitForTimeout(500);
      await page.reload();
      await started(page);
      await until(page, 'expect scene mainMenu');
      await page.waitForTimeout(1500);
      assert.strictEqual(await page.evaluate(() => window.halfboard.check('overlay none')), '');
      await page.screenshot({ path: path.join(shots, 'main-menu-' + phone.name + '.png'), scale: 'css' });

      await tapAt(page, await locate(page, 'playButton'), 'the play button');
      await until(page, 'expect scene gameSites');
      await page.waitForTimeout(800);
      await page.screenshot({ path: path.join(shots, 'city-map-' + phone.name + '.png'), scale: 'css' });
      await tapAt(page, await locate(page, 'Play'), 'Play');
      await until(page, 'expect scene playGame');

      // A covered piece turns face up once it is the player's turn.
      let turned = false;
      await page.evaluate(() => window.halfboard.resetStats());
      for (let attempt = 0; attempt < 60 && !turned; ++attempt) {
        for (let r = 1; r <= 4 && !turned; ++r) {
          for (let c = 1; c <= 8 && !turned; ++c) {
            if (await page.evaluate(([r, c]) => window.halfboard.check('expect cell ' + r + ' ' + c + ' ?'), [r, c])) continue;
            await tapAt(page, await page.evaluate(([r, c]) => window.halfboard.locateCell(r, c), [r, c]), 'cell');
            try {
              await until(page, 'expect cell ' + r + ' ' + c + ' *', 1500);
              turned = true;
            } catch (e) { /* not the player's turn yet */ }
            r = 5;  // one tap per round of waiting
          }
        }
        if (!turned) await page.waitForTimeout(300);
      }
      assert.ok(turned, 'no covered piece turned face up');
      await page.waitForTimeout(2500);
      const stats = await page.evaluate(() => window.halfboard.stats);
      await page.screenshot({ path: path.join(shots, 'match-' + phone.name + '.png'), scale: 'css' });
      console.log(phone.name + ': in the match, longest frame ' + stats.longestFrameWorkMs.toFixed(1) +
        ' ms of work, longest gap between frames ' + stats.longestGapMs.toFixed(1) + ' ms');

      // Offline, the service worker serves the whole site.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await started(page);
      await until(page, 'expect scene mainMenu');
      await context.setOffline(false);
      assert.deepStrictEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a match in progress survives reloading the page', async () => {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const printed = [];
  page.on('console', (m) => printed.push(m.text()));
  // The match's position, by the scripts' `print position` (its line goes to the console).
  const position = async () => {
    const before = printed.length;
    assert.strictEqual(await page.evaluate(() => window.halfboard.check('print position')), '');
    for (let i = 0; i < 100 && printed.length === before; ++i) await page.waitForTimeout(20);
    const line = printed.slice(before).find((l) => /^\S+\/\S+\/\S+\/\S+ /.test(l));
    assert.ok(line, 'no position printed');
    return line;
  };
  const actions = async () => {
    for (let n = 0; n < 300; ++n) {
      if (await page.evaluate((k) => window.halfboard.check('expect actions ' + k), n) === '') return n;
    }
    return -1;
  };
  const toTheCityMatch = async () => {
    await started(page);
    await until(page, 'expect scene mainMenu');
    await page.waitForTimeout(800);
    await tapAt(page, await locate(page, 'playButton'), 'the play button');
    await until(page, 'expect scene gameSites');
    await page.waitForTimeout(800);
    await tapAt(page, await locate(page, 'Play'), 'Play');
    await until(page, 'expect scene playGame');
  };
  try {
    await page.goto(base);
    await started(page);
    await until(page, 'overlay orientationInstruction');
    await page.waitForTimeout(500);
    await tapAt(page, await locate(page, 'instructionPanel'), 'the instruction');
    await until(page, 'overlay none');
    await toTheCityMatch();

    // The player uncovers two pieces, each on its turn; then the computer answers.
    let uncovered = 0;
    for (let attempt = 0; attempt < 100 && uncovered < 2; ++attempt) {
      let cell = null;
      for (let r = 1; r <= 4 && !cell; ++r) {
        for (let c = 1; c <= 8 && !cell; ++c) {
          if (await page.evaluate(([r, c]) => window.halfboard.check('expect cell ' + r + ' ' + c + ' ?'), [r, c]) === '') cell = [r, c];
        }
      }
      await tapAt(page, await page.evaluate(([r, c]) => window.halfboard.locateCell(r, c), cell), 'cell');
      try {
        await until(page, 'expect cell ' + cell[0] + ' ' + cell[1] + ' *', 1500);
        ++uncovered;
      } catch (e) { /* not the player's turn yet */ }
    }
    assert.strictEqual(uncovered, 2, 'the player could not uncover twice');
    let saved = '';
    for (let i = 0; i < 60 && !/ p=/.test(saved); ++i) {
      await page.waitForTimeout(300);
      saved = await position();  // " p=" only while the player is to act
    }
    assert.match(saved, / p=/, 'the computer did not answer');
    const done = await actions();
    assert.ok(done >= 3, done + ' actions');
    await page.waitForTimeout(1500);  // the documents folder reaches the browser's storage

    await page.reload();
    await toTheCityMatch();
    assert.strictEqual(await page.evaluate((n) => window.halfboard.check('expect actions ' + n), done), '');
    assert.strictEqual(await position(), saved);
    await page.waitForTimeout(800);  // the city map has faded out
    await page.screenshot({ path: path.join(shots, 'resumed-match.png'), scale: 'css' });
    console.log('resumed after ' + done + ' actions: ' + saved);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a computer plays with the mouse, its wheel and the keyboard', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const click = async (at, what) => {
    assert.ok(at, what + ' is not on screen');
    await page.mouse.click(at.x, at.y);
  };
  try {
    await page.goto(base);
    await started(page);
    await until(page, 'overlay orientationInstruction');
    await page.waitForTimeout(500);
    await click(await locate(page, 'instructionPanel'), 'the instruction');
    await until(page, 'overlay none');

    // The pointer lights what it is over; the keyboard's focus ring walks the buttons.
    const play = await locate(page, 'playButton');
    await page.mouse.move(play.x, play.y);
    await until(page, 'expect hover playButton');
    await page.mouse.move(1, 1);
    await page.keyboard.press('Tab');
    assert.notStrictEqual(await page.evaluate(() => window.halfboard.check('expect focus none')), '');
    // A held Tab goes on walking the buttons and never takes the page's focus off the game.
    await page.keyboard.down('Tab');
    await page.keyboard.down('Tab');
    await page.keyboard.up('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), 'game');

    await click(play, 'the play button');
    await until(page, 'expect scene gameSites');
    await page.waitForTimeout(800);
    // The wheel scrolls the city map as a drag does.
    const before = await locate(page, 'Linzi');
    await page.mouse.move(before.x, before.y);
    for (let i = 0; i < 4; ++i) await page.mouse.wheel(0, 100);
    await page.waitForTimeout(300);
    const after = await locate(page, 'Linzi');
    assert.ok(after === null || after.x < before.x - 50, 'the wheel did not scroll the map: ' +
      JSON.stringify([before, after]));
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a browser that refuses storage still plays and says so; one without WebAssembly says so', async () => {
  const cases = [
    { hide: 'indexedDB', expect: /keep its progress/, plays: true },
    { hide: 'WebAssembly', expect: /needs WebAssembly/, plays: false },
    // The page speaks the game's language.
    { hide: 'indexedDB', locale: 'zh-TW', expect: /不讓半盤棋保存進度/, plays: true },
    { hide: 'WebAssembly', locale: 'zh-CN', expect: /需要 WebAssembly/, plays: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: c.locale || 'en-US' });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript((name) => { Object.defineProperty(window, name, { value: undefined }); }, c.hide);
    try {
      await page.goto(base);
      if (c.plays) {
        await started(page);
        await until(page, 'expect scene mainMenu');
        const notices = await page.evaluate(() => window.halfboard.notices.join(' '));
        assert.match(notices, c.expect);
      } else {
        await page.waitForFunction(() => window.halfboard && window.halfboard.error);
        assert.match(await page.locator('#message').innerText(), c.expect);
      }
      assert.deepStrictEqual(errors, [], c.hide);
    } finally {
      await context.close();
    }
  }
});

test('the project\'s scripts run in the page as they do headless', async () => {
  const scripts = fs.readdirSync(path.join(root, 'tests/scripts')).filter((f) => /^(newcomer|play_.*)\.hbs$/.test(f)).sort();  // those that start on a fresh folder
  console.log(scripts.length + ' scripts');
  for (const name of (process.env.HB_WEB_SCRIPTS ? process.env.HB_WEB_SCRIPTS.split(',') : scripts)) {
    const context = await browser.newContext({ viewport: { width: 480, height: 320 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      await page.goto(base + '?script=/scripts/' + name + '&screen=960x640');
      await page.waitForFunction(() => window.halfboard && (window.halfboard.scriptResult || window.halfboard.error),
        null, { timeout: 120000 });
      const { scriptResult, error } = await page.evaluate(() => window.halfboard);
      assert.strictEqual(error, '', name + ': ' + error);
      assert.strictEqual(scriptResult.status, 0, name + ': ' + scriptResult.output);
      assert.deepStrictEqual(errors, [], name);
    } finally {
      await context.close();
    }
  }
});

test('the computer plays the same self-play series in the page as natively', async () => {
  const lines = [...fs.readFileSync(path.join(__dirname, 'selfplay.hbs'), 'utf8').matchAll(/^selfplay (\S+) (\S+) (\S+) (\S+)$/gm)];
  const line = lines[lines.length - 1];
  const native = execFileSync(path.join(root, 'build/halfboard-engine'),
    ['selfplay', '--games', line[1], '--seed', line[2], '--a', line[3], '--b', line[4]], { encoding: 'utf8' });
  const context = await browser.newContext({ viewport: { width: 480, height: 320 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(base + '?script=/web-scripts/selfplay.hbs&screen=960x640');
    await page.waitForFunction(() => window.halfboard && (window.halfboard.scriptResult || window.halfboard.error),
      null, { timeout: 300000 });
    const { scriptResult, error } = await page.evaluate(() => window.halfboard);
    assert.strictEqual(error, '');
    assert.strictEqual(scriptResult.status, 0, scriptResult.output);
    // The page's last series, after the warm-up.
    const last = scriptResult.output.split('\n').slice(scriptResult.output.trimEnd().split('\n').findLastIndex(
      (l, i, all) => i < all.length - 1 && l.startsWith('{')) + 1).join('\n');
    const matches = (text) => text.split('\n').filter((l) => l.startsWith('match '));
    assert.deepStrictEqual(matches(last), matches(native));
    const summary = (text) => JSON.parse(text.split('\n').find((l) => l.startsWith('{')));
    const web = summary(last);
    assert.strictEqual(web.nodes, summary(native).nodes);
    console.log('self-play in the page: longest slice ' + web.max_slice_wall_ms + ' ms, 99th percentile ' +
      web.p99_slice_wall_ms + ' ms (natively ' + summary(native).max_slice_wall_ms + ' ms)');
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

// How far two pictures of the same size are apart: the share of pixels whose colour differs by
// more than a quarter of the range in some channel, and the mean difference.
async function pictureDistance(page, webUrl, nativePng) {
  return page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const i = new Image(); i.onload = () => resolve(i); i.onerror = reject; i.src = src;
    });
    const [x, y] = await Promise.all([load(a), load('data:image/png;base64,' + b)]);
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    const c = document.createElement('canvas');
    c.width = x.width; c.height = x.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    const pixels = (img) => { g.clearRect(0, 0, c.width, c.height); g.drawImage(img, 0, 0); return g.getImageData(0, 0, c.width, c.height).data; };
    const p = pixels(x), q = pixels(y);
    let off = 0, sum = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      sum += d;
      if (d > 64) ++off;
    }
    const n = p.length / 4;
    return { off: off / n, mean: sum / n };
  }, [webUrl, nativePng.toString('base64')]);
}

// Text is laid out by the page's fonts and the large pictures travel as WebP, so a few per cent of
// the pixels differ (1.4 to 2.8 % today); a missing or misplaced object moves far more.
test('the page draws the play screens as the desktop draws them', async () => {
  const script = path.join(root, 'tests/scripts/play_screens.hbs');
  const out = fs.mkdtempSync(path.join(require('os').tmpdir(), 'hb-native-'));
  try {
    execFileSync('bash', [path.join(root, 'tests/playGame/run_script.sh'), path.join(root, 'build/halfboard'),
      script, out, '--screen', '960x640']);
    const context = await browser.newContext({ viewport: { width: 480, height: 320 } });
    const page = await context.newPage();
    try {
      await page.goto(base + '?script=/scripts/play_screens.hbs&screen=960x640');
      await page.waitForFunction(() => window.halfboard && (window.halfboard.scriptResult || window.halfboard.error),
        null, { timeout: 120000 });
      const { scriptResult, shots } = await page.evaluate(() => window.halfboard);
      assert.strictEqual(scriptResult.status, 0, scriptResult.output);
      const names = fs.readdirSync(out).filter((f) => f.endsWith('.png')).sort();
      assert.ok(names.length > 0, 'the desktop made no screenshots');
      for (const name of names) {
        const web = Object.entries(shots).find(([p]) => path.basename(p) === name);
        assert.ok(web, name + ' was not taken in the page');
        const d = await pictureDistance(page, web[1], fs.readFileSync(path.join(out, name)));
        console.log(name + ': ' + (d.size ? 'sizes differ ' + d.size : (100 * d.off).toFixed(2) + ' % of pixels differ, mean ' + d.mean.toFixed(2)));
        assert.ok(!d.size && d.off < 0.06 && d.mean < 16, name + ' in the page is not the desktop\'s picture');
      }
    } finally {
      await context.close();
    }
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
});
