#!/usr/bin/env python3
"""Serves the browser build's site on 127.0.0.1 for playing and testing.

usage: serve.py SITE [--port PORT]

A file's pre-compressed copy (.br, then .gz) is served in its place when the browser accepts that
encoding; .wasm goes out as application/wasm (which streaming compilation needs) and the manifest
as application/manifest+json. Nothing is cached by the browser without asking (no-cache), so a
new build is seen at the next load; a file that has not changed since the browser's copy is
answered "not modified", so the service worker filling its cache on the first visit does not
transfer the site a second time.
"""
import argparse
import email.utils
import http.server
import os
import sys

TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript',
    '.html': 'text/html; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = self.headers.get('Accept-Encoding', '')
        for suffix, encoding in (('.br', 'br'), ('.gz', 'gzip')):
            if encoding in accepted and os.path.isfile(path + suffix) and not self.path.endswith(suffix):
                return self.send_file(path + suffix, self.type_of(path), encoding)
        if os.path.isfile(path):
            return self.send_file(path, self.type_of(path), None)
        self.send_error(404, 'Not found')
        return None

    def type_of(self, path):
        return TYPES.get(os.path.splitext(path)[1], self.guess_type(path))

    def send_file(self, path, content_type, encoding):
        f = open(path, 'rb')
        st = os.fstat(f.fileno())
        # Whole seconds, as the header carries them.
        modified = int(st.st_mtime)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                told = email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, IndexError, OverflowError):
                told = None
            if told is not None and modified <= told:
                f.close()
                self.send_response(304)
                self.send_header('Vary', 'Accept-Encoding')
                self.end_headers()
                return None
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(modified, usegmt=True))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get('QUORVANE_SERVE_QUIET') != '1':
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit(f'serve: {args.site} has no index.html')
    handler = lambda *a, **k: Handler(*a, directory=args.site, **k)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print(f'Serving Quorvane on http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
