// The page around the game: loads the pictures, sounds and fonts behind a loading screen, keeps
// the documents folder in the browser's storage, and serves the program's calls into the page
// (Module.hbPage: drawing on the canvas, Web Audio, wake lock, new tabs) and its input.
'use strict';
(function () {
  const canvas = document.getElementById('game');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const noticeBox = document.getElementById('notice');
  const params = new URLSearchParams(location.search);
  const scriptMode = params.get('script');

  // What tests in a browser may ask; it changes nothing in the game.
  const api = {
    ready: false, started: false, error: '', notices: [], scriptResult: null,
    shots: {},  // a script's screenshots by file name, as PNG data addresses
    stats: { frames: 0, longestGapMs: 0, longestFrameWorkMs: 0, mainMenuMs: 0 },
    resetStats() {
      this.stats.frames = 0; this.stats.longestGapMs = 0; this.stats.longestFrameWorkMs = 0;
    },
  };
  window.halfboard = api;

  // The page's own words, in the game's three languages, chosen by the game's rule.
  const words = {
    en: {
      title: 'Halfboard', loading: 'Loading…',
      noWasm: 'Halfboard cannot run in this browser: it needs WebAssembly, which this browser does ' +
        'not have or has turned off. A current browser runs it.',
      noCanvas: 'Halfboard cannot draw in this browser (no 2D canvas).',
      storeFailed: 'Your progress could not be stored in this browser (no space, or storage was ' +
        'refused). The game plays on, but what you play now is lost when the page closes.',
      noStorage: 'This browser does not let Halfboard keep its progress (private browsing, or ' +
        'storage refused). The game plays, but nothing is kept after the page closes.',
      noFiles: (why) => 'Halfboard could not load its files (' + why + '). Check the connection and reload.',
      noProgram: 'Halfboard could not load its program. Check the connection and reload.',
      stopped: (why) => 'Halfboard stopped: ' + why,
    },
    'zh-Hant': {
      title: '半盤棋', loading: '載入中…',
      noWasm: '半盤棋無法在這個瀏覽器中執行：它需要 WebAssembly，而這個瀏覽器沒有或已關閉此功能。請改用最新版的瀏覽器。',
      noCanvas: '半盤棋無法在這個瀏覽器中繪圖（沒有 2D 畫布）。',
      storeFailed: '無法在這個瀏覽器中儲存你的進度（空間不足或儲存被拒）。遊戲可以繼續，但關閉頁面後，現在的進度將會遺失。',
      noStorage: '這個瀏覽器不讓半盤棋保存進度（無痕瀏覽或儲存被拒）。遊戲可以進行，但關閉頁面後不會保留任何進度。',
      noFiles: (why) => '半盤棋無法載入所需的檔案（' + why + '）。請檢查網路連線後重新載入。',
      noProgram: '半盤棋無法載入程式。請檢查網路連線後重新載入。',
      stopped: (why) => '半盤棋已停止：' + why,
    },
    'zh-Hans': {
      title: '半盘棋', loading: '加载中…',
      noWasm: '半盘棋无法在这个浏览器中运行：它需要 WebAssembly，而这个浏览器没有或已关闭此功能。请改用最新版的浏览器。',
      noCanvas: '半盘棋无法在这个浏览器中绘图（没有 2D 画布）。',
      storeFailed: '无法在这个浏览器中保存你的进度（空间不足或存储被拒）。游戏可以继续，但关闭页面后，现在的进度将会丢失。',
      noStorage: '这个浏览器不让半盘棋保存进度（无痕浏览或存储被拒）。游戏可以进行，但关闭页面后不会保留任何进度。',
      noFiles: (why) => '半盘棋无法加载所需的文件（' + why + '）。请检查网络连接后重新加载。',
      noProgram: '半盘棋无法加载程序。请检查网络连接后重新加载。',
      stopped: (why) => '半盘棋已停止：' + why,
    },
  };
  // As the game chooses: Hant or Hans named in the tag, else Chinese of Taiwan traditional and
  // any other Chinese simplified, else English.
  function textLanguage(tag) {
    const t = tag.toUpperCase();
    if (t.includes('HANT')) return 'zh-Hant';
    if (t.includes('HANS')) return 'zh-Hans';
    const [lang, country] = t.split(/[-_]/);
    if (lang === 'ZH') return country === 'TW' ? 'zh-Hant' : 'zh-Hans';
    return 'en';
  }
  const say = words[textLanguage(language())];
  document.documentElement.lang = textLanguage(language());
  document.title = say.title;
  document.querySelector('#loading h1').textContent = say.title;
  message.textContent = say.loading;

  function fail(text) {
    api.error = text;
    message.textContent = text;
    document.getElementById('bar').style.display = 'none';
    loading.style.display = 'flex';
  }
  function notice(text) {
    api.notices.push(text);
    noticeBox.textContent = text;
    noticeBox.style.display = 'block';
    setTimeout(() => { noticeBox.style.display = 'none'; }, 8000);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(say.noWasm);
    return;
  }
  const ctx = canvas.getContext('2d');
  if (!ctx) { fail(say.noCanvas); return; }

  if ('serviceWorker' in navigator && !scriptMode) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // ---- pictures, fonts and sounds, all in before the program starts ----
  let manifest = null;
  const pictures = new Map();  // file name -> {id, width, height}
  const bitmaps = [null];      // by id
  const greys = new Map();     // id * 32 + level -> canvas
  const soundIds = new Map();  // file name -> id
  const buffers = [null];
  let audio = null;
  const channels = new Map();  // channel -> {source, endsAt}
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

  function progress(done, total) {
    fill.style.width = (total > 0 ? Math.min(100, 100 * done / total) : 0) + '%';
  }

  async function fetchBytes(url) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status);
    return r.arrayBuffer();
  }

  async function loadAssets() {
    const r = await fetch('assets.json');
    if (!r.ok) throw new Error('assets.json: ' + r.status);
    manifest = await r.json();
    const total = manifest.files.reduce((n, f) => n + f.size, 0);
    let done = 0;
    const step = (f) => { done += f.size; progress(done, total); };
    try {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (AC) audio = new AC();
    } catch (e) { audio = null; }
    const jobs = manifest.files.map(async (f) => {
      const bytes = await fetchBytes(f.path);
      if (f.kind === 'picture') {
        const bitmap = await createImageBitmap(new Blob([bytes]),
          { colorSpaceConversion: 'none', premultiplyAlpha: 'default' });
        bitmaps.push(bitmap);
        pictures.set(f.name || baseName(f.path), { id: bitmaps.length - 1, width: bitmap.width, height: bitmap.height });
      } else if (f.kind === 'sound') {
        let buffer = null;
        if (audio) {
          try { buffer = await audio.decodeAudioData(bytes.slice(0)); } catch (e) { buffer = null; }
        }
        buffers.push(buffer);
        soundIds.set(baseName(f.path), buffers.length - 1);
      } else if (f.kind === 'font') {
        const face = new FontFace(f.family, bytes);
        await face.load();
        document.fonts.add(face);
      } else {
        f.bytes = new Uint8Array(bytes);
      }
      step(f);
    });
    await Promise.all(jobs);
  }

  // ---- texts ----
  const fontStrings = new Map();
  const measurer = document.createElement('canvas').getContext('2d');
  function fontMetrics(file) {
    return (manifest.fontMetrics[file] || manifest.fontMetrics['']);
  }
  function fontString(file, bold, size) {
    const key = file + '|' + bold + '|' + size;
    let s = fontStrings.get(key);
    if (!s) {
      const family = file && manifest.fontMetrics[file] ? '"HB ' + file + '", "HB Sans"' : '"HB Sans"';
      s = (bold ? 'bold ' : '') + size + 'px ' + family + ', sans-serif';
      fontStrings.set(key, s);
    }
    return s;
  }

  // ---- the program's calls into the page ----
  let alpha = 1;
  let frameStart = 0, lastFrameEnd = 0, firstFrame = true;
  const rgba = (r, g, b, a) =>
    'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';

  function grey(id, level) {
    const key = id * 32 + level;
    let c = greys.get(key);
    if (c) return c;
    const src = bitmaps[id];
    c = document.createElement('canvas');
    c.width = src.width; c.height = src.height;
    const g = c.getContext('2d');
    g.drawImage(src, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height);
    const n = data.data.length;
    const p = Module._malloc(n);
    Module.HEAPU8.set(data.data, p);
    Module._hb_web_desaturate(p, c.width, c.height, level);
    data.data.set(Module.HEAPU8.subarray(p, p + n));
    Module._free(p);
    g.putImageData(data, 0, 0);
    greys.set(key, c);
    return c;
  }

  let wakeLock = null, wantAwake = false;
  async function requestWakeLock() {
    if (!wantAwake || wakeLock || !('wakeLock' in navigator) || document.hidden) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch (e) { wakeLock = null; }
  }

  let syncing = false, syncAgain = false, storageOk = false;
  function persist() {
    if (!storageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        storageOk = false;
        notice(say.storeFailed);
      } else if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  const page = {
    image(name) { return pictures.get(baseName(name)) || null; },
    hasImage(name) { return pictures.has(baseName(name)); },
    measure(file, bold, size, text) {
      measurer.font = fontString(file, bold, size);
      return measurer.measureText(text).width;
    },
    lineHeight(file, bold, size) { return Math.ceil(size * fontMetrics(file).lineSkip); },
    beginFrame(width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width; canvas.height = height;
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, width, height);
      ctx.textBaseline = 'alphabetic';
    },
    endFrame() {
      if (firstFrame) {
        firstFrame = false;
        loading.style.display = 'none';
      }
    },
    transform(a, b, c, d, e, f, al) { ctx.setTransform(a, b, c, d, e, f); alpha = al; },
    drawImage(id, level, sx, sy, sw, sh, x, y, w, h) {
      const src = level > 0 ? grey(id, level) : bitmaps[id];
      ctx.globalAlpha = alpha;
      ctx.drawImage(src, sx, sy, sw, sh, x, y, w, h);
    },
    fillBox(x, y, w, h, radius, r, g, b, a) {
      ctx.globalAlpha = alpha;
      ctx.fillStyle = rgba(r, g, b, a);
      if (radius > 0) {
        ctx.beginPath(); ctx.roundRect(x, y, w, h, radius); ctx.fill();
      } else {
        ctx.fillRect(x, y, w, h);
      }
    },
    strokeBox(x, y, w, h, radius, width, r, g, b, a) {
      ctx.globalAlpha = alpha;
      ctx.strokeStyle = rgba(r, g, b, a);
      ctx.lineWidth = width;
      ctx.beginPath();
      if (radius > 0) ctx.roundRect(x, y, w, h, radius); else ctx.rect(x, y, w, h);
      ctx.stroke();
    },
    text(file, bold, size, line, x, y, r, g, b, a) {
      ctx.globalAlpha = alpha;
      ctx.font = fontString(file, bold, size);
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.fillText(line, x, y + Math.ceil(size * fontMetrics(file).ascent));
    },
    sound(path) { return soundIds.get(baseName(path)) || 0; },
    play(id, channel) {
      page.stop(channel);
      const buffer = buffers[id];
      // Before the first touch the browser keeps audio off; those sounds are not heard later.
      if (!audio || !buffer || audio.state !== 'running') return;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      channels.set(channel, { source, endsAt: audio.currentTime + buffer.duration });
    },
    stop(channel) {
      for (const [c, playing] of channels) {
        if (channel === 0 || c === channel) {
          try { playing.source.stop(); } catch (e) { /* already ended */ }
          channels.delete(c);
        }
      }
    },
    isPlaying(channel) {
      const p = channels.get(channel);
      return !!p && audio && audio.currentTime < p.endsAt;
    },
    keepAwake(on) {
      wantAwake = on;
      if (on) requestWakeLock();
      else if (wakeLock) { wakeLock.release().catch(() => {}); wakeLock = null; }
    },
    open(address) {
      if (!/^https:\/\/[^\s"'<>\\{}`]+$/.test(address)) return false;
      window.open(address, '_blank', 'noopener,noreferrer');
      return true;
    },
    persist,
    saveShot(path) {
      try {
        const url = canvas.toDataURL('image/png');
        api.shots[path] = url;
        const bin = atob(url.slice(url.indexOf(',') + 1));
        const bytes = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
        Module.FS.writeFile(path, bytes);
        return true;
      } catch (e) { return false; }
    },
    started(loops) {
      api.started = loops;
      if (loops) api.ready = true;
    },
    frameDone(workMs) {
      const now = performance.now();
      const st = api.stats;
      st.frames += 1;
      if (lastFrameEnd > 0) st.longestGapMs = Math.max(st.longestGapMs, now - lastFrameEnd);
      st.longestFrameWorkMs = Math.max(st.longestFrameWorkMs, workMs);
      lastFrameEnd = now;
    },
  };

  // ---- input ----
  let activePointer = null;
  function canvasPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function touch(phase, e) {
    const [x, y] = canvasPoint(e);
    Module._hb_web_touch(phase, x, y);
  }
  function startInput() {
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      canvas.focus({ preventScroll: true });
      if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
      // The first finger plays; the others are ignored until it lifts.
      if (activePointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      activePointer = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      touch(0, e);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerId === activePointer) {
        touch(1, e);
      } else if (e.pointerType === 'mouse' && activePointer === null) {
        const [x, y] = canvasPoint(e);
        Module._hb_web_pointer(1, x, y);  // hover, as on the desktop
      }
    });
    canvas.addEventListener('pointerleave', (e) => {
      if (e.pointerType === 'mouse') Module._hb_web_pointer(0, 0, 0);
    });
    // The wheel scrolls as on the desktop: in notches, away from the player positive.
    const perNotch = [100, 3, 1];  // pixels, lines, pages per notch
    canvas.addEventListener('wheel', (e) => {
      e.preventDefault();
      const unit = perNotch[e.deltaMode] || 100;
      const [x, y] = canvasPoint(e);
      Module._hb_web_wheel(x, y, e.deltaX / unit, -e.deltaY / unit);
    }, { passive: false });
    const end = (phase) => (e) => {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      touch(phase, e);
    };
    canvas.addEventListener('pointerup', end(2));
    canvas.addEventListener('pointercancel', end(3));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    const names = {
      Escape: 'back', BrowserBack: 'back', Enter: 'enter', ' ': 'space', Tab: 'tab',
      ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
    };
    const keyName = (e) => names[e.key] || e.key.toLowerCase();
    // As in the desktop's window, a held arrow or Tab goes on moving; nothing else repeats.
    const repeats = new Set(['tab', 'left', 'right', 'up', 'down']);
    const key = (down) => (e) => {
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      const name = keyName(e);
      // The game's keys never reach the page (Tab would take the focus off the canvas).
      if (names[e.key]) e.preventDefault();
      if (e.repeat && !repeats.has(name)) return;
      const handled = Module.ccall('hb_web_key', 'number', ['string', 'number', 'number'],
        [name, down ? 1 : 0, e.shiftKey ? 1 : 0]);
      if (handled) e.preventDefault();
    };
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));
    // The browser's back gesture is the back key; the page stays where it is.
    history.pushState({ halfboard: true }, '');
    window.addEventListener('popstate', () => {
      Module.ccall('hb_web_key', 'number', ['string', 'number', 'number'], ['back', 1, 0]);
      Module.ccall('hb_web_key', 'number', ['string', 'number', 'number'], ['back', 0, 0]);
      history.pushState({ halfboard: true }, '');
    });
    const resized = () => {
      const [w, h] = screenPixels();
      Module._hb_web_resize(w, h);
    };
    window.addEventListener('resize', resized);
    window.addEventListener('orientationchange', resized);
    document.addEventListener('visibilitychange', () => {
      Module._hb_web_hidden(document.hidden ? 1 : 0);
      if (document.hidden) persist(); else requestWakeLock();
    });
    window.addEventListener('pagehide', persist);
  }

  // ---- the screen and the device ----
  function screenPixels() {
    const dpr = window.devicePixelRatio || 1;
    return [Math.max(64, Math.round(window.innerWidth * dpr)), Math.max(64, Math.round(window.innerHeight * dpr))];
  }
  // The safe-area insets, in units of which the screen's short side has 640.
  function insets() {
    const s = getComputedStyle(document.getElementById('insets'));
    const k = 640 / Math.max(1, Math.min(window.innerWidth, window.innerHeight));
    const v = (p) => Math.min(2000, (parseFloat(s[p]) || 0) * k).toFixed(1);
    return [v('paddingTop'), v('paddingLeft'), v('paddingBottom'), v('paddingRight')].join(',');
  }
  function language() {
    const tags = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || 'en'];
    const tag = String(tags[0] || 'en');
    return /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{1,8})*$/.test(tag) ? tag : 'en';
  }
  function deviceId() {
    const made = () => {
      const b = new Uint8Array(16);
      crypto.getRandomValues(b);
      return Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
    };
    try {
      let id = localStorage.getItem('halfboard-device-id');
      if (!/^[0-9a-f]{32}$/.test(id || '')) {
        id = made();
        localStorage.setItem('halfboard-device-id', id);
      }
      return id;
    } catch (e) {
      return made();
    }
  }

  function mountDocuments() {
    const FS = Module.FS;
    FS.mkdir('/documents');
    return new Promise((resolve) => {
      let settled = false;
      const done = (ok) => { if (!settled) { settled = true; storageOk = ok; resolve(ok); } };
      try {
        if (!window.indexedDB) { done(false); return; }
        FS.mount(Module.IDBFS, {}, '/documents');
        FS.syncfs(true, (err) => done(!err));
        setTimeout(() => done(false), 5000);
      } catch (e) { done(false); }
    });
  }

  function writeFiles() {
    const FS = Module.FS;
    FS.mkdir('/game');
    FS.mkdir('/game/data');
    for (const f of manifest.files) {
      if (f.kind === 'data') FS.writeFile('/game/' + f.path, f.bytes);
    }
    try { FS.mkdir('/etc'); } catch (e) { /* exists */ }
    FS.writeFile('/etc/machine-id', deviceId() + '\n');
  }

  async function runScript(path) {
    const r = await fetch(path);
    if (!r.ok) throw new Error(path + ': ' + r.status);
    const FS = Module.FS;
    FS.mkdir('/script');
    FS.mkdir('/script/docs');
    const text = await r.text();
    FS.writeFile('/script/run.hbs', text);
    const [w, h] = screenPixels();
    // A script may ask for launch options in a line "# launch: --screen 1138x640".
    const launch = (text.match(/^# launch: (.*)$/m) || [null, ''])[1].trim().split(/\s+/).filter(Boolean);
    let output = '';
    printed = (line) => { output += line + '\n'; };
    const screen = launch.includes('--screen') ? [] : ['--screen', params.get('screen') || (w + 'x' + h)];
    const status = Module.callMain(['--headless', '--script', '/script/run.hbs', '--assets', '/game',
      '--documents', '/script/docs', ...screen, ...launch]);
    api.scriptResult = { status, output };
    loading.style.display = 'none';
  }

  async function start() {
    const t0 = performance.now();
    try {
      await loadAssets();
    } catch (e) {
      fail(say.noFiles(e.message));
      return;
    }
    await runtimeReady;
    writeFiles();
    if (scriptMode) {
      try { await runScript(scriptMode); } catch (e) { fail('Script: ' + e.message); }
      return;
    }
    const stored = await mountDocuments();
    if (!stored) {
      notice(say.noStorage);
    }
    const [w, h] = screenPixels();
    canvas.width = w; canvas.height = h;
    startInput();
    Module.callMain(['--assets', '/game', '--documents', '/documents', '--screen', w + 'x' + h,
      '--insets', insets(), '--lang', language()]);
    api.stats.mainMenuMs = performance.now() - t0;
  }

  let printed = (line) => console.log(line);
  let resolveRuntime;
  const runtimeReady = new Promise((r) => { resolveRuntime = r; });
  window.Module = {
    hbPage: page,
    noInitialRun: true,
    canvas,
    onRuntimeInitialized() { resolveRuntime(); },
    onAbort(what) { fail(say.stopped(what)); },
    print: (line) => printed(line),
    printErr: (line) => printed(line),
  };
  const script = document.createElement('script');
  script.src = 'halfboard.js';
  script.onerror = () => fail(say.noProgram);
  document.body.appendChild(script);

  function locate(command, args) {
    if (!api.started) return null;
    const s = Module.ccall('hb_web_locate', 'string', ['string', 'string', 'number'],
      [command, args, window.devicePixelRatio || 1]);
    if (!s) return null;
    const [x, y] = s.split(',').map(Number);
    return { x, y };
  }
  api.check = (line) => (api.started
    ? Module.ccall('hb_web_check', 'string', ['string'], [String(line)]) : 'the game has not started');
  api.locate = (name) => locate('tapobject', String(name)) || locate('press', String(name));
  api.locateCell = (r, c) => locate('tapcell', r + ' ' + c);

  start();
})();
