// Serves the web build (build/web/site) over HTTP: each file gzipped where the build left a .gz
// beside it and the browser takes gzip, nothing outside the folder. Counts what it sends, so the
// browser test can report the download size.
//
//   node scripts/web-server.mjs SITE_DIR [--host 127.0.0.1] [--port 8023]
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

export async function startServer(root, { host = '127.0.0.1', port = 0 } = {}) {
  const site = path.resolve(root);
  const sent = new Map(); // path -> bytes on the wire
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.join(site, path.normalize(rel));
      if (file !== site && !file.startsWith(site + path.sep)) {
        res.writeHead(403).end('forbidden');
        return;
      }
      const type = TYPES[path.extname(file)] || 'application/octet-stream';
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      let body;
      let encoded = false;
      if (gzip) {
        body = await fs.readFile(file + '.gz').catch(() => null);
        encoded = body !== null;
      }
      if (!body) body = await fs.readFile(file);
      const headers = { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' };
      if (encoded) headers['Content-Encoding'] = 'gzip';
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      sent.set(url.pathname, (sent.get(url.pathname) || 0) + body.length);
    } catch (err) {
      res.writeHead(err.code === 'ENOENT' || err.code === 'EISDIR' ? 404 : 500).end('not found');
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  return {
    url: `http://${address.family === 'IPv6' ? `[${address.address}]` : address.address}:${address.port}/`,
    port: address.port,
    sent,
    resetCounts: () => sent.clear(),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const root = args[0];
  if (!root) {
    console.error('usage: web-server.mjs SITE_DIR [--host HOST] [--port PORT]');
    process.exit(2);
  }
  const server = await startServer(root, { host: option('--host', '127.0.0.1'), port: Number(option('--port', '8023')) });
  console.log(`Popfold is served at ${server.url} (Ctrl+C stops)`);
  if (option('--host', '127.0.0.1') === '0.0.0.0') {
    // Every address of this machine on its networks, for a phone on the same one.
    for (const nets of Object.values(os.networkInterfaces())) {
      for (const net of nets || []) {
        if (net.family === 'IPv4' && !net.internal) console.log(`  from a phone: http://${net.address}:${server.port}/`);
      }
    }
  }
}
