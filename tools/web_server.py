#!/usr/bin/env python3
"""Serves the browser build's folder as a static host would, from Python's standard library alone.

- A precompressed copy beside a file (file.br, file.gz, made by the build) is sent when the browser
  accepts it, with Content-Encoding and the original file's Content-Type.
- Files whose names carry a content hash (lumora.1a2b3c4d5e.wasm) may be kept for a year; everything
  else (the page, the offline worker, the language files) is revalidated on every use, with an ETag
  so that an unchanged file costs a 304.
- Only files inside the folder are served: no path climbs out of it, and hidden files are not sent.

Usage: web_server.py DIRECTORY [--bind ADDRESS] [--port N]   (port 0: one the system picks)
"""
import argparse
import hashlib
import http.server
import os
import posixpath
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".ogg": "audio/ogg",
    ".txt": "text/plain; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
LONG_LIVED = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keeps connections open, as hosts do
    server_version = "LumoraStatic"
    sys_version = ""
    root = "."
    etags = {}

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if os.environ.get("LUMORA_SERVER_LOG"):
            super().log_message(format, *args)

    def do_GET(self):
        self.respond(send_body=True)

    def do_HEAD(self):
        self.respond(send_body=False)

    def resolve(self):
        """The file the request names, or None when there is none to give."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path or "\\" in path:
            return None
        parts = [p for p in posixpath.normpath("/" + path).split("/") if p]
        if any(p.startswith(".") for p in parts):
            return None
        file = os.path.join(self.root, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        real = os.path.realpath(file)
        if os.path.commonpath([real, self.root]) != self.root or not os.path.isfile(real):
            return None
        return real

    def etag(self, file):
        stat = os.stat(file)
        key = (file, stat.st_mtime_ns, stat.st_size)
        if key not in self.etags:
            with open(file, "rb") as f:
                self.etags[key] = hashlib.sha256(f.read()).hexdigest()[:20]
        return self.etags[key]

    def respond(self, send_body):
        file = self.resolve()
        if file is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", REVALIDATE)
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            return
        name = os.path.basename(file)
        accepted = {e.split(";")[0].strip().lower() for e in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = file, None
        for candidate, suffix in (("br", ".br"), ("gzip", ".gz")):
            if candidate in accepted and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, candidate
                break
        hashed = HASHED.search(name) is not None
        tag = None if hashed else '"' + self.etag(file) + ("-" + encoding if encoding else "") + '"'
        if tag and tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", REVALIDATE)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        size = os.path.getsize(sent)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1].lower(), "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", LONG_LIVED if hashed else REVALIDATE)
        if tag:
            self.send_header("ETag", tag)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if send_body:
            with open(sent, "rb") as f:
                try:
                    while chunk := f.read(1 << 16):
                        self.wfile.write(chunk)
                except (BrokenPipeError, ConnectionResetError):
                    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.directory)
    if not os.path.isfile(os.path.join(Handler.root, "index.html")):
        sys.exit(f"web_server: {args.directory} has no index.html")
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    server.daemon_threads = True
    print(f"Serving {Handler.root} on {args.bind} port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
