#!/usr/bin/python3
"""Compares the web page's picture with the ANSI file's, cell by cell.

Usage: compare_pictures.py ANS.png HTML.png

The ANSI picture (ansilove) is 80 columns of 8 by 16 pixels. On the page's picture the screen is
found as the box of pixels that are not the page's background, and cut into 80 columns and as
many rows as the ANSI picture has, whatever the browser's font made the cells. Only pixels of
exactly one of the 16 colours count, and none within an eighth of a cell's edge (a neighbour's
glyph may reach in). A cell shows the colours of at least MIN_PIXELS pixels: its background,
and its text's or block's colour where the glyph has ink there. The two fonts draw letters
differently, but not in other colours, so the sets must be equal in every cell: a wrong
foreground or background anywhere, a row or a cell out of place, fails the check. The browser
must draw without font smoothing (render.sh turns it off), or its text has no pixel of its
exact colour. Exits 1 and lists the cells that differ.
"""
import sys

from PIL import Image

PALETTE = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
INDEX = {colour: i for i, colour in enumerate(PALETTE)}
NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "grey", "dark grey",
         "bright blue", "bright green", "bright cyan", "bright red", "bright magenta", "yellow",
         "white"]
PAGE_BACKGROUND = (0x20, 0x20, 0x20)
COLUMNS = 80
# A colour counts in a cell from this many pixels on (a full stop's dot is four in the PC's font).
MIN_PIXELS = 2


def load(path):
    image = Image.open(path).convert("RGB")
    return image, image.load()


def counts(pixels, left, top, right, bottom):
    """The pixels of each of the 16 colours in a box (right and bottom excluded)."""
    found = [0] * 16
    for y in range(int(top), int(bottom)):
        for x in range(int(left), int(right)):
            index = INDEX.get(pixels[x, y])
            if index is not None:
                found[index] += 1
    return found


def cell(pixels, left, top, width, height):
    """The colours a cell shows: those of at least MIN_PIXELS pixels inside its margin."""
    # The margin keeps out a neighbour's glyph that reaches into the cell.
    margin_x = max(1, round(width / 8))
    margin_y = max(1, round(height / 8))
    found = counts(pixels, left + margin_x, top + margin_y, left + width - margin_x, top + height - margin_y)
    return {i for i, n in enumerate(found) if n >= MIN_PIXELS}


def screen_box(image, pixels):
    width, height = image.size
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            if pixels[x, y] != PAGE_BACKGROUND:
                xs.append(x)
                ys.append(y)
    if not xs:
        sys.exit("the page's picture shows no screen")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ans, ans_pixels = load(sys.argv[1])
    html, html_pixels = load(sys.argv[2])
    cell_width = ans.size[0] // COLUMNS
    cell_height = 16
    rows = ans.size[1] // cell_height
    left, top, right, bottom = screen_box(html, html_pixels)
    html_width = (right - left) / COLUMNS
    html_height = (bottom - top) / rows
    print(f"ANSI picture: {COLUMNS}x{rows} cells of {cell_width}x{cell_height} pixels; "
          f"page: {COLUMNS}x{rows} cells of {html_width:.2f}x{html_height:.2f} pixels at ({left}, {top})")
    if abs(html_height - 16) > 0.5:
        print(f"the page's screen is {bottom - top} pixels high: not {rows} rows of 16")
        return 1
    differences = []
    for row in range(rows):
        for column in range(COLUMNS):
            a = cell(ans_pixels, column * cell_width, row * cell_height, cell_width, cell_height)
            h = cell(html_pixels, left + column * html_width, top + row * html_height, html_width, html_height)
            problems = []
            for i in sorted(a - h):
                problems.append(f"{NAMES[i]} on the ANSI picture only")
            for i in sorted(h - a):
                problems.append(f"{NAMES[i]} on the page only")
            if problems:
                differences.append(f"row {row + 1}, column {column + 1}: " + "; ".join(problems))
    for line in differences:
        print(line)
    print(f"{rows * COLUMNS} cells compared, {len(differences)} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
