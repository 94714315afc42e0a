#!/usr/bin/env python3
"""Serves the browser build for pictures taken by a headless browser.
  picture_server.py PORT FOLDER [SECONDS]
Serves FOLDER on 127.0.0.1:PORT as scripts/web-serve does (web/serve.py). A request for /hold is
answered only once the game has asked for /pictured (its frame for --screenshot/--at is on the
canvas), or after SECONDS (default 120): a page opened with "#hold" waits on it before its load
event, and the browser takes its picture after that event. Every /pictured re-arms the hold for
the next page."""
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import PageHandler, serve  # noqa: E402

port, folder = int(sys.argv[1]), sys.argv[2]
patience = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
pictured = threading.Event()


class Handler(PageHandler):
    def do_GET(self):
        if self.path.startswith('/hold'):
            pictured.wait(patience)
            pictured.clear()
            self.send_response(204)
            self.end_headers()
        elif self.path.startswith('/pictured'):
            pictured.set()
            self.send_response(204)
            self.end_headers()
        else:
            super().do_GET()


serve(port, folder, handler=Handler)
