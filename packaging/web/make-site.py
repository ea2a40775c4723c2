#!/usr/bin/env python3
"""Lays out the browser build's web site.

usage: make-site.py SITE --page FILE... --module FILE... --icons FILE...

Copies the page, the game's module and the icons into SITE, writes the service worker's list of
files with a cache name that changes whenever any file does, and writes a pre-compressed copy of
every file (.br with brotli, .gz with gzip) for a server that serves those when the browser
accepts them.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('--page', nargs='+', required=True)
    parser.add_argument('--module', nargs='+', required=True)
    parser.add_argument('--icons', nargs='+', required=True)
    args = parser.parse_args()

    site = args.site
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    sw_template = None
    for src in args.page + args.module + args.icons:
        name = os.path.basename(src)
        if name == 'sw.js':
            with open(src, encoding='utf-8') as f:
                sw_template = f.read()
            continue
        shutil.copyfile(src, os.path.join(site, name))
    if sw_template is None:
        sys.exit('make-site: no sw.js among the page files')

    files = sorted(os.listdir(site))
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read())
    # './' is the address the page is opened by; index.html is the same file.
    listed = ['./'] + files
    sw = sw_template.replace('@CACHE@', 'quorvane-' + digest.hexdigest()[:16]).replace('@FILES@', json.dumps(listed))
    with open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(sw)

    brotli = shutil.which('brotli')
    if not brotli:
        sys.exit('make-site: brotli is missing (scripts/install-deps installs it)')
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith(('.png',)):
            continue  # already compressed
        with open(path, 'rb') as f, open(path + '.gz', 'wb') as raw, \
                gzip.GzipFile(filename='', mode='wb', compresslevel=9, fileobj=raw, mtime=0) as g:
            shutil.copyfileobj(f, g)
        subprocess.run([brotli, '-q', '11', '-f', '-o', path + '.br', path], check=True)
    total = sum(os.path.getsize(os.path.join(site, n)) for n in os.listdir(site) if not n.endswith(('.br', '.gz')))
    print(f'make-site: {len(files) + 1} files, {total} bytes, in {site}')


if __name__ == '__main__':
    main()
