// A small static server for the page, sending files gzip-compressed as a
// common static server does (what the size budget is measured against). The
// files are compressed once, before it answers, as a server with
// precompressed files would send them at once.
// Usage: node web/serve.mjs SITE_FOLDER [HOST] [PORT]   (port 0: any free port)
// Prints "serving http://HOST:PORT/" once it listens.
import { createServer } from "node:http";
import { readFile, readdir, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { promisify } from "node:util";
import { gzip } from "node:zlib";

const gzipAsync = promisify(gzip);

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
// Compressing what is already compressed gains nothing.
const STORED_AS_IS = new Set([".png"]);

async function filesBelow(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((e) => e.isFile()).map((e) => join(e.parentPath ?? e.path, e.name));
}

// path -> { body, gzipped, mtimeMs }; a file that changed since is read again.
async function loadFile(cache, file) {
  const info = await stat(file);
  const known = cache.get(file);
  if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known;
  const body = await readFile(file);
  const gzipped = STORED_AS_IS.has(extname(file)) ? null : await gzipAsync(body, { level: 9 });
  const entry = { body, gzipped, mtimeMs: info.mtimeMs, size: info.size };
  cache.set(file, entry);
  return entry;
}

export async function startServer(root, host, port) {
  const base = resolve(root);
  const cache = new Map();
  await Promise.all((await filesBelow(base)).map((file) => loadFile(cache, file)));
  const server = createServer(async (request, response) => {
    try {
      let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      if (path.endsWith("/")) path += "index.html";
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const entry = await loadFile(cache, file);
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      let body = entry.body;
      if (entry.gzipped && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        body = entry.gzipped;
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      response.writeHead(error.code === "ENOENT" || error.code === "EISDIR" ? 404 : 500);
      response.end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, host = "127.0.0.1", port = "8136"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node web/serve.mjs SITE_FOLDER [HOST] [PORT]");
    process.exit(2);
  }
  const server = await startServer(root, host, Number(port));
  const { address, port: bound } = server.address();
  console.log(`serving http://${address}:${bound}/`);
  if (address === "0.0.0.0") console.log("reachable from other machines on this network (--public)");
}
