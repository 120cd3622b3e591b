#!/usr/bin/env python3
"""Lays out the page's folder after the game is linked into it.

    scripts/web_page.py OUT

Beside babycare.js, babycare.wasm and babycare.data it writes index.html
and service_worker.js (from apps/web, with this build's name: a hash of what
the page ships, and the list of files the worker keeps), the web app
manifest, the icons (scripts/web_icons.py, drawn again only when that
script changes), and a gzip copy of every file worth compressing (FILE.gz,
which `scripts/web.sh serve` sends to browsers that take gzip). Prints the
sizes, raw and gzipped.
"""
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
WEB = HERE.parent / 'apps' / 'web'
GAME_FILES = ['babycare.js', 'babycare.wasm', 'babycare.data']
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest')


def icons(out):
    folder, stamp = out / 'icons', out / 'icons' / '.drawn-by'
    script = HERE / 'web_icons.py'
    digest = hashlib.sha256(script.read_bytes()).hexdigest()
    if stamp.exists() and stamp.read_text() == digest:
        return
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([sys.executable, str(script), str(folder)], check=True)
    stamp.write_text(digest)


def fill(template, marker, value):
    """The line ending in the marker comment, its value replaced."""
    pattern = re.compile(r'^(\s*const \w+ = ).*?;(\s*/\* ' + re.escape(marker) + r' \*/)$', re.M)
    text, count = pattern.subn(lambda m: m.group(1) + value + ';' + m.group(2), template)
    if count != 1:
        sys.exit(f'web_page.py: no line marked "{marker}" in a template')
    return text


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def precompress(path):
    packed = path.with_name(path.name + '.gz')
    if packed.exists() and packed.stat().st_mtime >= path.stat().st_mtime:
        return
    with open(path, 'rb') as raw, open(packed, 'wb') as target:
        with gzip.GzipFile(filename='', mode='wb', fileobj=target, compresslevel=9, mtime=0) as out:
            shutil.copyfileobj(raw, out)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: web_page.py OUT')
    out = pathlib.Path(sys.argv[1])
    for name in GAME_FILES:
        if not (out / name).is_file():
            sys.exit(f'web_page.py: {out / name} is missing: link the game first')
    icons(out)
    shutil.copyfile(WEB / 'manifest.webmanifest', out / 'manifest.webmanifest')
    shipped = GAME_FILES + ['manifest.webmanifest'] + sorted(
        f'icons/{p.name}' for p in (out / 'icons').glob('*.png'))
    page = (WEB / 'index.html').read_text(encoding='utf-8')
    worker = (WEB / 'service_worker.js').read_text(encoding='utf-8')
    digest = hashlib.sha256(page.encode() + worker.encode())
    for name in shipped:
        digest.update(name.encode() + b'\0' + (out / name).read_bytes())
    build = digest.hexdigest()[:12]
    sizes = {name: (out / name).stat().st_size for name in GAME_FILES}
    page = fill(page, 'web.sh: build', json.dumps({'id': build, 'sizes': sizes}))
    worker = fill(worker, 'web.sh: build', json.dumps(build))
    worker = fill(worker, 'web.sh: files', json.dumps(['./'] + shipped))
    write_if_changed(out / 'index.html', page.encode())
    write_if_changed(out / 'service_worker.js', worker.encode())
    raw = packed = 0
    for path in sorted(out.rglob('*')):
        if path.suffix == '.gz' and not path.with_suffix('').exists():
            path.unlink()  # a file of an older build
    for path in sorted(out.rglob('*')):
        if not path.is_file() or path.suffix == '.gz':
            continue
        raw += path.stat().st_size
        if path.suffix in COMPRESSED:
            precompress(path)
            packed += path.with_name(path.name + '.gz').stat().st_size
        else:
            packed += path.stat().st_size
    print(f'build {build}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzipped')


if __name__ == '__main__':
    main()
