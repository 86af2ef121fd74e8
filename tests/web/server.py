"""A static server for the web build's tests: build/web at /, and the test scripts of
tests/web at /tests/ (never part of the build's folder). Serves .wasm as application/wasm."""
import functools
import http.server
import os
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}
    tests_dir = None

    def translate_path(self, path):
        clean = path.split("?", 1)[0]
        if clean.startswith("/tests/") and self.tests_dir:
            return os.path.join(self.tests_dir, os.path.basename(clean))
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def serve(root, tests_dir, port=0):
    handler = functools.partial(Handler, directory=root)
    Handler.tests_dir = tests_dir
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, "http://127.0.0.1:%d/" % httpd.server_address[1]
