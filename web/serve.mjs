// A small static server for the page, sending files gzip-compressed as a
// common static server does (what the size budget is measured against).
// Usage: node web/serve.mjs SITE_FOLDER [HOST] [PORT]   (port 0: any free port)
// Prints "serving http://HOST:PORT/" once it listens.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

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

export function startServer(root, host, port) {
  const base = resolve(root);
  const compressed = new Map();  // path -> gzip bytes, made once per file version
  const server = createServer(async (request, response) => {
    try {
      let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      if (path.endsWith("/")) path += "index.html";
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const info = await stat(file);
      let body = await readFile(file);
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "") && !STORED_AS_IS.has(extname(file));
      if (gzip) {
        const key = file + ":" + info.mtimeMs + ":" + info.size;
        if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 6 }));
        body = compressed.get(key);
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
