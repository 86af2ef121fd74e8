#!/usr/bin/env python3
"""Serves the web build's folder over HTTP on this machine only, as any static host would:
.wasm as application/wasm (browsers compile it while it downloads only with that type).

    scripts/web/serve.py [FOLDER] [--port 8080]

The tests use serve() with a second folder mapped at /tests/ (their play scripts), which is
never part of the build's folder."""
import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".css": "text/css", ".html": "text/html"}
    tests_dir = None

    def translate_path(self, path):
        clean = path.split("?", 1)[0]
        if clean.startswith("/tests/") and self.tests_dir:
            return os.path.join(self.tests_dir, os.path.basename(clean))
        return super().translate_path(path)

    def end_headers(self):
        # Every file is the same for a build; a new build is a new page load.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if os.environ.get("KAVO_SERVE_LOG"):
            super().log_message(*args)


def serve(root, tests_dir=None, port=0):
    """Starts a server in a thread; returns it and its address."""
    Handler.tests_dir = tests_dir
    handler = functools.partial(Handler, directory=root)
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, "http://127.0.0.1:%d/" % httpd.server_address[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "..", "..", "build", "web"))
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit("serve: %s has no index.html (build it with scripts/play-web.sh)" % args.folder)
    Handler.tests_dir = None
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as httpd:
        print("Kavo Bricks: http://127.0.0.1:%d/ (Ctrl+C stops the server)" % args.port, flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
