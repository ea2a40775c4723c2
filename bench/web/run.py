#!/usr/bin/env python3
"""scripts/web bench: the browser build's load and frame time beside the desktop build's.

usage: run.py --site build-web/site [--bench-site build-web/bench-site]
              [--desktop build/bench/render_bench] [--runs 3]

Serves the site and the benchmark page on 127.0.0.1, runs bench/web/web_bench.mjs in Debian's
Chromium (headless, SwiftShader), then the desktop's render_bench (the same round) on llvmpipe
under Xvfb, and prints a Markdown table for docs/PERFORMANCE.md. A measurement, not a test: it
fails only when something cannot run.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))


def serve(folder):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'packaging/web/serve.py'), folder, '--port', '0'],
                              stdout=subprocess.PIPE, text=True, env={**os.environ, 'QUORVANE_SERVE_QUIET': '1'})
    line = server.stdout.readline()
    m = re.search(r'(http://127\.0\.0\.1:\d+/)', line)
    if not m:
        server.kill()
        sys.exit(f'bench: the server did not start ({line.strip()})')
    return server, m.group(1)


def desktop_frame(binary):
    if not os.path.exists(binary):
        return None
    env = {**os.environ, 'LIBGL_ALWAYS_SOFTWARE': '1'}
    # The 540 x 960 round only: render_bench also draws it at 1080 x 1920, which needs the taller screen.
    out = subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 1200x2000x24 -noreset', binary,
                          '--benchmark_filter=BM_RenderedFrame/cars:100/width:540/height:960/ghost:0', '--benchmark_format=json'],
                         capture_output=True, text=True, env=env, check=False)
    try:
        runs = json.loads(out.stdout)['benchmarks']
    except (ValueError, KeyError):
        print(out.stderr[-2000:], file=sys.stderr)
        return None
    return runs[0] if runs else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--bench-site')
    parser.add_argument('--desktop', default=os.path.join(ROOT, 'build/bench/render_bench'))
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    bench_site = args.bench_site or os.path.join(os.path.dirname(os.path.abspath(args.site)), 'bench-site')

    site, site_url = serve(args.site)
    bench, bench_url = serve(bench_site)
    try:
        out = subprocess.run(['node', os.path.join(HERE, 'web_bench.mjs'), site_url, bench_url + 'bench.html',
                              str(args.runs)], capture_output=True, text=True, check=False)
    finally:
        site.kill()
        bench.kill()
    if out.returncode != 0:
        sys.exit(f'bench: the browser part failed:\n{out.stderr[-3000:]}')
    web = json.loads(out.stdout.strip().splitlines()[-1])
    desk = desktop_frame(args.desktop)

    med = statistics.median
    rows = [
        ('first visit: navigation to the first title frame (median of %d)' % args.runs,
         '%.0f ms' % med(web['first_frame_ms'])),
        ('second visit (service worker cache): navigation to the first title frame',
         '%.0f ms' % med(web['second_visit_first_frame_ms'])),
        ('first visit: bytes transferred (compressed)', '%.2f MiB' % (med(web['transfer_bytes']) / 1048576)),
    ]
    f1, f2 = web['frame_dpr1'], web['frame_dpr2']
    for name, f in (('540 x 960', f1), ('540 x 960 CSS at ratio 2 (1080 x 1920)', f2)):
        if 'error' in f:
            rows.append((f'browser frame, 100-car round, {name}', f['error']))
            continue
        rows.append((f'browser frame, 100-car round, {name}, SwiftShader: mean (p99)',
                     '%.1f ms (%.1f ms); the world\'s frame alone %.1f ms' %
                     (f['mean_us'] / 1000, f['p99_us'] / 1000, f['cpu_mean_us'] / 1000)))
    if desk:
        d_mean = desk.get('mean_us', 0) / 1000
        rows.append(('desktop frame, 100-car round, 540 x 960, llvmpipe: mean (p99)',
                     '%.1f ms (%.1f ms)' % (d_mean, desk.get('p99_us', 0) / 1000)))
        if 'mean_us' in f1 and d_mean > 0:
            rows.append(('browser mean / desktop mean at 540 x 960 (goal 1.5 or less)',
                         '%.2f' % (f1['mean_us'] / 1000 / d_mean)))
    else:
        rows.append(('desktop frame', f'not measured: {args.desktop} missing or failed'))
    print('| measurement | value |')
    print('|---|---|')
    for name, value in rows:
        print(f'| {name} | {value} |')
    print()
    print('raw: ' + json.dumps({'web': web, 'desktop': desk}))


if __name__ == '__main__':
    main()
