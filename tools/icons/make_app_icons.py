#!/usr/bin/env python3
"""Draws the program's own window, splash and toolbar pictures as small SVG files.

Every picture is a few plain shapes on a fixed grid, so the output is the same on every run. Toolbar
icons that change on hover get a "-sel" twin drawn in the accent blue.

    make_app_icons.py <resources folder>           write the files
    make_app_icons.py --check <resources folder>   exit 1 when a file differs from a fresh drawing
"""
import os
import sys

INK = "#dee0e4"      # light strokes on the dark header and navigator
ACCENT = "#00a2ff"   # hover twins, the navigator's accent
DARK = "#26323d"     # header background, used as paper inside icons
STEEL = "#8fa3b8"


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{view}">\n{body}</svg>\n')


def stroke(color, width=2):
    return (f'fill="none" stroke="{color}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"')


def page(c):
    return (f'<path d="M8 3 H19 L25 9 V29 H8 Z" {stroke(c)}/>\n'
            f'<path d="M19 3 V9 H25" {stroke(c)}/>\n')


def file_new(c):
    return page(c) + f'<path d="M16.5 14 V24 M11.5 19 H21.5" {stroke(c)}/>\n'


def file_open(c):
    return (f'<path d="M3 8 H12 L15 11 H27 V26 H3 Z" {stroke(c)}/>\n'
            f'<path d="M3 26 L8 15 H30 L27 26" {stroke(c)}/>\n')


def floppy(c):
    return (f'<path d="M4 4 H23 L28 9 V28 H4 Z" {stroke(c)}/>\n'
            f'<path d="M9 4 V11 H21 V4" {stroke(c)}/>\n'
            f'<rect x="9" y="17" width="14" height="11" {stroke(c)}/>\n')


def file_save(c):
    return floppy(c)


def file_save_as(c):
    return (floppy(c) + f'<path d="M19 29 L29 19 L32 22 L22 32 H19 Z" fill="{DARK}" '
            f'stroke="{c}" stroke-width="2" stroke-linejoin="round"/>\n')


def reload_presets(c):
    return (f'<path d="M25.5 11 A11 11 0 1 0 27 18" {stroke(c)}/>\n'
            f'<path d="M27 4 V11 H20" {stroke(c)}/>\n'
            f'<path d="M11 20 A5 5 0 0 1 21 20 Z" {stroke(c, 1.5)}/>\n')


def task_geometry(c):
    return (f'<path d="M3 24 H29" {stroke(c)}/>\n'
            f'<path d="M7 24 V17 A9 9 0 0 1 25 17 V24" {stroke(ACCENT, 2.5)}/>\n'
            f'<path d="M3 8 H29" {stroke(c, 1.5)} stroke-dasharray="2 3"/>\n')


def task_loads(c):
    arrows = "".join(f'<path d="M{x} 3 V13 M{x - 3} 10 L{x} 13 L{x + 3} 10" {stroke(c)}/>\n'
                     for x in (8, 16, 24))
    return (arrows + f'<path d="M3 17 H29" {stroke(c)}/>\n'
            f'<path d="M9 29 V25 A7 7 0 0 1 23 25 V29" {stroke(ACCENT, 2.5)}/>\n')


def task_analysis(c):
    return (f'<path d="M4 28 L16 4 L28 28 Z" {stroke(c)}/>\n'
            f'<path d="M10 16 H22 L16 28 Z" {stroke(c, 1.5)}/>\n'
            f'<circle cx="16" cy="20" r="2.5" fill="{ACCENT}"/>\n')


def task_results(c):
    bars = "".join(f'<rect x="{x}" y="{y}" width="5" height="{27 - y}" fill="{col}"/>\n'
                   for x, y, col in ((5, 17, "#3c78d8"), (12, 11, "#38b66a"), (19, 6, "#f0b400"),
                                     (25, 14, "#e0483c")))
    return f'<path d="M3 3 V28 H30" {stroke(c)}/>\n' + bars


def arrow(points, c):
    return f'<path d="{points}" {stroke(c, 3)}/>\n'


def arrow_prev(c):
    return arrow("M12 18 L4 30 L12 42", c)


def arrow_next(c):
    return arrow("M4 18 L12 30 L4 42", c)


def triangle(points):
    return f'<path d="{points}" fill="#ffffff"/>\n'


def app_mark(size, radius):
    """The program's mark: a white culvert arch under a cover line on a blue tile."""
    s = size / 64.0
    return (f'<rect x="0" y="0" width="{size}" height="{size}" rx="{radius}" fill="#1f5f99"/>\n'
            f'<g transform="scale({s})">\n'
            f'<path d="M6 48 H58" {stroke("#ffffff", 4)}/>\n'
            f'<path d="M14 48 V34 A18 18 0 0 1 50 34 V48" {stroke("#ffffff", 6)}/>\n'
            f'<path d="M6 14 H58" {stroke(ACCENT, 3)}/>\n'
            '</g>\n')


def splash():
    return ('<rect x="0" y="0" width="480" height="270" fill="#26323d"/>\n'
            '<rect x="0" y="0" width="480" height="6" fill="#00a2ff"/>\n'
            '<g transform="translate(40 58)">' + app_mark(96, 14) + '</g>\n'
            '<text x="160" y="102" font-family="sans-serif" font-size="42" font-weight="bold" '
            'fill="#ffffff">Vantrel</text>\n'
            '<text x="162" y="134" font-family="sans-serif" font-size="15" fill="#dee0e4">'
            'Brenvale Culvert Analysis</text>\n'
            f'<path d="M40 206 H440" {stroke("#46586c", 2)}/>\n')


def pictures():
    """(relative path, SVG text) of every picture."""
    out = []
    for name, draw in (("file_new", file_new), ("file_open", file_open), ("file_save", file_save),
                       ("file_save_as", file_save_as), ("reload_presets", reload_presets)):
        out.append((f"toolbar/{name}.svg", svg(32, 32, draw(INK))))
        out.append((f"toolbar/{name}-sel.svg", svg(32, 32, draw(ACCENT))))
    for name, draw in (("task_geometry", task_geometry), ("task_loads", task_loads),
                       ("task_analysis", task_analysis), ("task_results", task_results)):
        out.append((f"toolbar/{name}.svg", svg(32, 32, draw(INK))))
    for name, draw in (("arrow_prev", arrow_prev), ("arrow_next", arrow_next)):
        out.append((f"toolbar/{name}.svg", svg(16, 60, draw(INK))))
        out.append((f"toolbar/{name}-sel.svg", svg(16, 60, draw(ACCENT))))
    out.append(("toolbar/arrow_down_white.svg", svg(14, 14, triangle("M2 4 H12 L7 10 Z"))))
    out.append(("toolbar/arrow_up_white.svg", svg(14, 14, triangle("M2 10 H12 L7 4 Z"))))
    out.append(("main/app_icon.svg", svg(64, 64, app_mark(64, 12))))
    out.append(("main/logo_48.svg", svg(48, 48, app_mark(48, 9))))
    out.append(("main/splash_screen.svg", svg(480, 270, splash())))
    return out


def main(argv):
    check = len(argv) == 3 and argv[1] == "--check"
    if len(argv) != (3 if check else 2):
        print(__doc__, file=sys.stderr)
        return 2
    folder = argv[-1]
    differing = []
    for path, text in pictures():
        target = os.path.join(folder, path)
        if check:
            try:
                with open(target, encoding="utf-8") as f:
                    if f.read() != text:
                        differing.append(path)
            except OSError:
                differing.append(path)
        else:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
    for path in differing:
        print(f"differs from a fresh drawing: {path}", file=sys.stderr)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
