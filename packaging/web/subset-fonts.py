#!/usr/bin/env python3
"""Subsets the game's fonts to the characters its texts can show.

usage: subset-fonts.py OUT_DIR --fonts FONT... --texts FILE...

The characters are every printable character of the given files (the language tables and the
sources with the game's own texts) plus printable ASCII, so a text added anywhere is covered on
the next build. Each font keeps only the glyphs it has of those; the files keep their names, so
the game finds them as it finds the system's fonts.
"""
import argparse
import os
import sys

from fontTools import subset


def characters(files):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update('\u00a0\u2026\u2013\u2014\u2019\u201c\u201d\u00d7\u00b7')
    for name in files:
        with open(name, encoding='utf-8', errors='replace') as f:
            chars.update(ch for ch in f.read() if ch.isprintable() and ch != '\ufffd')
    return ''.join(sorted(chars))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out')
    parser.add_argument('--fonts', nargs='+', required=True)
    parser.add_argument('--texts', nargs='+', required=True)
    args = parser.parse_args()
    text = characters(args.texts)
    os.makedirs(args.out, exist_ok=True)
    for font in args.fonts:
        if not os.path.exists(font):
            sys.exit(f'subset-fonts: {font} is missing (scripts/install-deps installs the fonts)')
        out = os.path.join(args.out, os.path.basename(font))
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.notdef_outline = True
        options.glyph_names = False
        loaded = subset.load_font(font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(loaded)
        subset.save_font(loaded, out, options)
        print(f'subset-fonts: {os.path.basename(font)} {os.path.getsize(font)} -> {os.path.getsize(out)} bytes')


if __name__ == '__main__':
    main()
