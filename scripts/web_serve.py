#!/usr/bin/env python3
"""Serves the page's folder (what scripts/web.sh builds) to browsers.

    scripts/web_serve.py FOLDER [--port 8080] [--bind 127.0.0.1] [--tls]
                                [--cert FILE --key FILE]

Every file with its type (the wasm as application/wasm, the manifest as
application/manifest+json); FILE.gz in its place, with Content-Encoding:
gzip, to a browser that takes gzip; Cache-Control: no-cache, so a browser
asks again and a new build is seen at once (the service worker keeps the
page offline). Ranges are not served: the page reads whole files.

A service worker, so install and offline play, needs a secure origin:
http://127.0.0.1 and http://localhost are one; for a phone on the network,
--tls serves https with a self-signed certificate made once for this
computer's name and addresses (kept in the cache folder beside the
libraries; the phone's browser asks to trust it once), or --cert and --key
name a certificate of your own. Without either the phone plays, but cannot
install the game or play it offline.
"""
import argparse
import http.server
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
    '.otf': 'font/otf',
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    folder = pathlib.Path('.')
    protocol_version = 'HTTP/1.1'
    server_version = 'babycare'

    def do_GET(self):
        self.send_static(head=False)

    def do_HEAD(self):
        self.send_static(head=True)

    # --- static files, precompressed where a copy is there -------------------
    def static_file(self):
        """The file the request names inside the folder, or None."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith('/'):
            name += 'index.html'
        path = (self.folder / name.lstrip('/')).resolve()
        if self.folder not in path.parents or not path.is_file() or path.name.startswith('.'):
            return None
        return path

    def send_static(self, head):
        path = self.static_file()
        if path is None:
            self.send_error(404)
            return
        body, encoding = path, None
        packed = path.with_name(path.name + '.gz')
        takes_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if takes_gzip and packed.is_file() and packed.stat().st_mtime >= path.stat().st_mtime:
            body, encoding = packed, 'gzip'
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(path.suffix, 'application/octet-stream'))
        self.send_header('Content-Length', str(body.stat().st_size))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.end_headers()
        if not head:
            with open(body, 'rb') as source:
                try:
                    self.wfile.write(source.read())
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the browser went away

    def log_message(self, format, *args):
        if os.environ.get('BABYCARE_WEB_QUIET') != '1':
            super().log_message(format, *args)


# --- https for a phone on the network -------------------------------------------
def self_signed(folder):
    """A certificate for this computer's name and addresses, made once."""
    folder.mkdir(parents=True, exist_ok=True)
    cert, key = folder / 'serve-cert.pem', folder / 'serve-key.pem'
    if cert.exists() and key.exists():
        return cert, key
    host = socket.gethostname()
    names = {f'DNS:{host}', 'DNS:localhost', 'IP:127.0.0.1'}
    try:
        for info in socket.getaddrinfo(host, None, socket.AF_INET):
            names.add(f'IP:{info[4][0]}')
    except OSError:
        pass
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '825',
                    '-subj', f'/CN={host}', '-addext', 'subjectAltName=' + ','.join(sorted(names)),
                    '-keyout', str(key), '-out', str(cert)], check=True, capture_output=True)
    return cert, key


def main():
    parser = argparse.ArgumentParser(description='Serves the page to browsers.')
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--tls', action='store_true', help='https with a self-signed certificate')
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--cert-folder', default=os.path.join(
        os.environ.get('XDG_CACHE_HOME', os.path.expanduser('~/.cache')), 'babycare-web'))
    args = parser.parse_args()
    PageHandler.folder = pathlib.Path(args.folder).resolve()
    server = http.server.ThreadingHTTPServer((args.bind, args.port), PageHandler)
    scheme = 'http'
    if args.tls or args.cert:
        if bool(args.cert) != bool(args.key):
            sys.exit('web_serve.py: --cert and --key go together')
        cert, key = (args.cert, args.key) if args.cert else self_signed(pathlib.Path(args.cert_folder))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = 'https'
    print(f'serving {PageHandler.folder} on {scheme}://{args.bind}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
