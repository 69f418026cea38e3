#!/usr/bin/env python3
"""Serves the browser build's folder as a static host would, from Python's standard library alone.

- A precompressed copy beside a file (file.br, file.gz, made by the build) is sent when the browser
  accepts it, with Content-Encoding and the original file's Content-Type.
- Files whose names carry a content hash (lumora.1a2b3c4d5e.wasm) may be kept for a year; everything
  else (the page, the offline worker, the language files) is revalidated on every use, with an ETag
  so that an unchanged file costs a 304.
- Only files inside the folder are served: no path climbs out of it, and hidden files are not sent.
- A single byte range (Range: bytes=...) is answered with 206, one that lies outside the file with 416;
  If-None-Match: * matches any file that exists (304).
- A connection that stays silent for IDLE_SECONDS is closed, and at most MAX_CONNECTIONS are served at
  once (the next gets a 503), so that idle clients cannot hold a thread each.

Usage: web_server.py DIRECTORY [--bind ADDRESS] [--port N] [--idle-timeout S] [--max-connections N]
(port 0: one the system picks)
"""
import argparse
import hashlib
import http.server
import os
import posixpath
import re
import sys
import threading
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
IDLE_SECONDS = 15
MAX_CONNECTIONS = 64
RANGE = re.compile(r"^bytes=(\d*)-(\d*)$")


def byte_range(header, size):
    """(start, end) inclusive for a single range of a file of `size` bytes; None when the header is not
    one (it is then ignored and the whole file sent); "unsatisfiable" when it lies outside the file."""
    match = RANGE.match(header.strip())
    if not match or (not match.group(1) and not match.group(2)):
        return None
    first, last = match.group(1), match.group(2)
    if not first:  # the last N bytes
        length = int(last)
        if length == 0:
            return "unsatisfiable"
        return max(0, size - length), size - 1
    start = int(first)
    end = min(int(last), size - 1) if last else size - 1
    if last and int(last) < start:
        return None  # not a valid range: ignored
    if start >= size:
        return "unsatisfiable"
    return start, end


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keeps connections open, as hosts do
    server_version = "LumoraStatic"
    sys_version = ""
    root = "."
    etags = {}
    timeout = IDLE_SECONDS  # a silent connection is closed after this long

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
        wanted = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        if "*" in wanted or (tag and tag in wanted):
            self.send_response(304)
            if tag:
                self.send_header("ETag", tag)
            self.send_header("Cache-Control", LONG_LIVED if hashed else REVALIDATE)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        size = os.path.getsize(sent)
        start, end = 0, size - 1
        status = 200
        asked = self.headers.get("Range")
        # A range is of the copy this response sends; If-Range with another tag wants the whole file.
        if asked and self.headers.get("If-Range", tag) == tag:
            span = byte_range(asked, size)
            if span == "unsatisfiable":
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{size}")
                self.send_header("Content-Length", "0")
                self.send_header("Cache-Control", REVALIDATE)
                self.end_headers()
                return
            if span:
                start, end = span
                status = 206
        self.send_response(status)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1].lower(), "application/octet-stream"))
        self.send_header("Content-Length", str(end - start + 1))
        if status == 206:
            self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
        self.send_header("Accept-Ranges", "bytes")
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
                f.seek(start)
                left = end - start + 1
                try:
                    while left > 0 and (chunk := f.read(min(left, 1 << 16))):
                        self.wfile.write(chunk)
                        left -= len(chunk)
                except (BrokenPipeError, ConnectionResetError, TimeoutError):
                    pass


class BoundedServer(http.server.ThreadingHTTPServer):
    """A thread per connection, up to MAX_CONNECTIONS; beyond that a short 503 from the accepting thread."""

    daemon_threads = True
    max_connections = MAX_CONNECTIONS

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.slots = threading.BoundedSemaphore(self.max_connections)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            try:
                request.settimeout(1)
                request.sendall(b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                b"Retry-After: 1\r\nConnection: close\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("directory")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--idle-timeout", type=float, default=IDLE_SECONDS)
    parser.add_argument("--max-connections", type=int, default=MAX_CONNECTIONS)
    args = parser.parse_args()
    if args.idle_timeout <= 0 or args.max_connections < 1:
        sys.exit("web_server: --idle-timeout must be above 0 and --max-connections at least 1")
    Handler.timeout = args.idle_timeout
    BoundedServer.max_connections = args.max_connections
    Handler.root = os.path.realpath(args.directory)
    if not os.path.isfile(os.path.join(Handler.root, "index.html")):
        sys.exit(f"web_server: {args.directory} has no index.html")
    server = BoundedServer((args.bind, args.port), Handler)
    print(f"Serving {Handler.root} on {args.bind} port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
