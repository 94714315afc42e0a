#!/usr/bin/env python3
"""Serves the browser build's folder as the page needs it.
  serve.py PORT FOLDER [ADDRESS]     (ADDRESS defaults to 127.0.0.1)
Every file goes with its proper type (the browser compiles the game while it downloads only when
jumpup.wasm comes as application/wasm, and installs the app only from a manifest that comes as
application/manifest+json), compressed with gzip when the browser takes it (the game, its data
and the script shrink to a third; the compressed copies are kept while the file is unchanged),
and marked to be checked again on every visit, so a new build, its service worker first, is seen
as soon as it is there."""
import email.utils
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
# PNG is compressed already
COMPRESSED = {'.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.txt'}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    gzipped = {}  # path -> (mtime_ns, size, compressed bytes)
    gzipping = threading.Lock()

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        extension = os.path.splitext(path)[1]
        takes_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if extension not in COMPRESSED or not takes_gzip or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-gzip"'
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.end_headers()
            return None
        body = self.compressed(path, stat)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return _Body(body)

    def compressed(self, path, stat):
        with self.gzipping:
            kept = self.gzipped.get(path)
            if kept and kept[0] == stat.st_mtime_ns and kept[1] == stat.st_size:
                return kept[2]
            with open(path, 'rb') as f:
                body = gzip.compress(f.read(), compresslevel=9, mtime=0)
            self.gzipped[path] = (stat.st_mtime_ns, stat.st_size, body)
            return body


class _Body:
    """the compressed bytes as the file object SimpleHTTPRequestHandler copies out and closes"""

    def __init__(self, data):
        self.data = data

    def read(self, size=-1):
        data, self.data = (self.data, b'') if size < 0 else (self.data[:size], self.data[size:])
        return data

    def close(self):
        self.data = b''


def serve(port, folder, address='127.0.0.1', handler=PageHandler):
    class InFolder(handler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

    http.server.ThreadingHTTPServer((address, port), InFolder).serve_forever()


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: serve.py PORT FOLDER [ADDRESS]')
    serve(int(sys.argv[1]), sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else '127.0.0.1')
