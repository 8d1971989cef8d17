#!/usr/bin/env python3
"""Serves the browser build: serve.py FOLDER [HOST:PORT] (default 127.0.0.1:8765).
Sends the wasm type, no caching of index.html and the service worker (so a new build is
seen at once), and compresses with gzip when the browser accepts it. Every answer allows
any origin (CORS), so the same server can stand as the game's server for the connectivity
ping of a page served from elsewhere: that ping is a HEAD from another origin, whose answer
the browser hides without Access-Control-Allow-Origin."""
import functools
import gzip
import http.server
import io
import sys

NO_CACHE = ("/", "/index.html", "/service_worker.js")
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        if self.path.split("?")[0] in NO_CACHE:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    # A browser asks first before a request it does not count as simple.
    def do_OPTIONS(self):
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, HEAD")
        self.send_header("Access-Control-Max-Age", "600")
        self.end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.endswith(COMPRESSED)):
            return super().send_head()
        try:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 6)
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    host, _, port = (sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1:8765").rpartition(":")
    server = http.server.ThreadingHTTPServer((host or "127.0.0.1", int(port)),
                                             functools.partial(Handler, directory=folder))
    print(f"Seawick is served at http://{host or '127.0.0.1'}:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
