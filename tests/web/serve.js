// A static file server for the site on 127.0.0.1 (the page needs http: for its worker and its
// storage). `node tests/web/serve.js DIR [PORT] [--extra URLPREFIX=DIR]...`
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.mp3': 'audio/mpeg', '.woff2': 'font/woff2',
  '.hbs': 'text/plain; charset=utf-8',
};

// Serves `root` (and each extra URL prefix from its own folder); only files inside them.
function serve(root, port, extras = {}) {
  const server = http.createServer((req, res) => {
    let urlPath;
    try { urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) {
      res.writeHead(400).end(); return;
    }
    let base = root;
    for (const [prefix, dir] of Object.entries(extras)) {
      if (urlPath.startsWith(prefix)) { base = dir; urlPath = urlPath.slice(prefix.length - 1); break; }
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const file = path.resolve(base, '.' + urlPath);
    if (!file.startsWith(path.resolve(base) + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const root = args[0] || 'build-web/site';
  const port = Number(args[1] || 8080);
  serve(root, port).then(() => {
    console.log('Halfboard is served on http://127.0.0.1:' + port + '/ (Ctrl+C stops it)');
  }, (e) => { console.error('serve: ' + e.message); process.exit(1); });
}
