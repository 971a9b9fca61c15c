#!/usr/bin/env python3
"""Draws the toolbar pictures as SVG and renders them to PNG with ImageMagick.

One visual language: a white photo card (green hills, orange sun) for image commands,
blue for actions, green for adding, a brown box for packages. Run it after changing a
picture; the PNGs it writes are what the program ships, and ../desktop/icons holds the
program's and the package type's icons for the desktop.
"""
import math
import pathlib
import subprocess

BLUE, DARK, GREEN, ORANGE, BROWN = "#2f6fb5", "#30404f", "#2e9a55", "#f39c12", "#a0703c"


def photo(x=4, y=7, w=22, h=17, stroke=DARK):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2" fill="#ffffff" stroke="{stroke}" stroke-width="1.5"/>'
            f'<path d="M{x+1.5} {y+h-1.5} L{x+w*0.35} {y+h*0.45} L{x+w*0.6} {y+h*0.75} L{x+w*0.75} {y+h*0.55} '
            f'L{x+w-1.5} {y+h-1.5} Z" fill="{GREEN}"/>'
            f'<circle cx="{x+w*0.72}" cy="{y+h*0.3}" r="{h*0.14}" fill="{ORANGE}"/>')


def plus(cx=24, cy=24):
    return (f'<circle cx="{cx}" cy="{cy}" r="7" fill="{GREEN}" stroke="#ffffff" stroke-width="1.2"/>'
            f'<path d="M{cx-4} {cy} H{cx+4} M{cx} {cy-4} V{cx-cx+cy+4}" stroke="#ffffff" stroke-width="2.4" '
            f'stroke-linecap="round"/>')


def arrow_head(x, y, direction):
    d = {"right": f"M{x-4} {y-4} L{x+1} {y} L{x-4} {y+4}", "down": f"M{x-4} {y-4} L{x} {y+1} L{x+4} {y-4}",
         "up": f"M{x-4} {y+4} L{x} {y-1} L{x+4} {y+4}"}[direction]
    return f'<path d="{d}" fill="none" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'


def box():
    return (f'<path d="M5 16 L16 12 L27 16 L27 28 L16 31 L5 28 Z" fill="{BROWN}" stroke="#5e3f1d" stroke-width="1.2"/>'
            f'<path d="M5 16 L16 19.5 L27 16 M16 19.5 V31" fill="none" stroke="#5e3f1d" stroke-width="1.2"/>')


def gear(cx, cy, r, color=BLUE):
    # Eight teeth as one outline: the tip of each tooth lies r + 3 from the centre.
    points = []
    for i in range(16):
        angle = math.pi * 2 * i / 16
        for offset in (-0.16, 0.16):
            radius = r + 3 if i % 2 == 0 else r
            points.append(f"{cx + radius * math.cos(angle + offset):.2f},{cy + radius * math.sin(angle + offset):.2f}")
    teeth = f'<polygon points="{" ".join(points)}" fill="{color}"/>'
    return teeth + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{color}"/><circle cx="{cx}" cy="{cy}" r="{r*0.42}" fill="#ffffff"/>'


def badge(symbol):
    return (f'<circle cx="16" cy="16" r="13" fill="{BLUE}" stroke="#1d4f86" stroke-width="1.2"/>'
            f'<text x="16" y="22.5" font-family="DejaVu Sans" font-weight="bold" font-size="18" fill="#ffffff" '
            f'text-anchor="middle">{symbol}</text>')


ICONS = {
    "add-files": photo(2, 4) + plus(),
    "add-folder": (f'<path d="M3 8 H12 L14 11 H27 V25 H3 Z" fill="{ORANGE}" stroke="#b06f07" stroke-width="1.3"/>'
                   + plus()),
    "convert": (photo(1, 3, 15, 12) + photo(16, 17, 15, 12)
                + f'<path d="M8 18 Q8 24 15 24" fill="none" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round"/>'
                + arrow_head(15, 24, "right")),
    "resize": (photo(2, 8, 18, 14)
               + f'<path d="M16 18 L28 6" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round"/>'
               + f'<path d="M21 5.5 H28.5 V13" fill="none" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'
               + f'<rect x="2" y="8" width="26" height="20" rx="2" fill="none" stroke="{BLUE}" stroke-width="1.2" stroke-dasharray="2 2"/>'),
    "rotate": (f'<g transform="rotate(-12 16 17)">{photo(6, 10, 20, 15)}</g>'
               + f'<path d="M5 12 A12 12 0 0 1 26 8" fill="none" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round"/>'
               + f'<path d="M20 4.5 L26.5 8 L22 13.5" fill="none" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'),
    "rename": (photo(2, 3, 18, 14)
               + f'<rect x="6" y="19" width="24" height="10" rx="2" fill="#ffffff" stroke="{BLUE}" stroke-width="1.5"/>'
               + f'<path d="M10 26 L12 21.5 L14 26 M10.8 24.5 H13.2 M17 21.5 V26.5 M22 21 V27.5" fill="none" stroke="{DARK}" stroke-width="1.4" stroke-linecap="round"/>'),
    "date-time": (photo(2, 3, 18, 14)
                  + f'<circle cx="22" cy="21" r="8.5" fill="#ffffff" stroke="{BLUE}" stroke-width="1.8"/>'
                  + f'<path d="M22 16 V21 L25.5 23" fill="none" stroke="{DARK}" stroke-width="1.8" stroke-linecap="round"/>'),
    "watermark": (photo(2, 5, 26, 21)
                  + f'<path d="M9 11 L12 20 L15 14 L18 20 L21 11" fill="none" stroke="#ffffff" stroke-opacity="0.85" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'
                  + f'<path d="M9 11 L12 20 L15 14 L18 20 L21 11" fill="none" stroke="{BLUE}" stroke-opacity="0.75" stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round"/>'),
    "advanced": (photo(8, 2, 18, 14) + photo(5, 6, 18, 14) + photo(2, 10, 18, 14) + gear(24, 24, 4.5)),
    "pack": (box() + f'<path d="M16 2 V12" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round"/>'
             + arrow_head(16, 12, "down")),
    "unpack": (box() + f'<path d="M16 3 V13" stroke="{BLUE}" stroke-width="2.6" stroke-linecap="round"/>'
               + arrow_head(16, 3, "up")),
    "wallpaper": (f'<rect x="2" y="4" width="28" height="19" rx="2" fill="{DARK}"/>' + photo(4, 6, 24, 15, "#ffffff")
                  + f'<path d="M12 23 L11 28 H21 L20 23 Z" fill="{DARK}"/><rect x="8" y="27.5" width="16" height="2" rx="1" fill="{DARK}"/>'),
    "options": gear(16, 16, 9),
    "about": (f'<circle cx="16" cy="16" r="13" fill="{BLUE}" stroke="#1d4f86" stroke-width="1.2"/>'
              f'<circle cx="16" cy="9.5" r="2.2" fill="#ffffff"/><rect x="14" y="13.5" width="4" height="11" rx="1.5" fill="#ffffff"/>'),
    "help": badge("?"),
}

SMALL = {
    "thumbnails": "".join(f'<rect x="{x}" y="{y}" width="6" height="6" rx="1" fill="{BLUE}"/>'
                          for x in (1.5, 8.5) for y in (1.5, 8.5)),
    "details": "".join(f'<rect x="1" y="{y}" width="3" height="2.5" fill="{BLUE}"/>'
                       f'<rect x="5.5" y="{y}" width="9.5" height="2.5" fill="{DARK}"/>' for y in (2, 6.5, 11)),
}

APP = {"tolvane": photo(10, 4, 30, 23) + photo(6, 10, 30, 23) + photo(2, 16, 30, 23)}


# Each picture also at twice its size (name@2x.png), which Qt takes on a screen scaled by more
# than 1, so that the icons stay sharp there instead of being enlarged.
SCALES = ((1, ""), (2, "@2x"))


def write(name, size, body, out):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
           f'{body}</svg>\n')
    (out / f"{name}.svg").write_text(svg)
    for scale, suffix in SCALES:
        subprocess.run(["convert", "-background", "none", "-density", str(96 * scale), str(out / f"{name}.svg"),
                        f"PNG32:{out / (name + suffix + '.png')}"], check=True)


# The program's icon and the package type's icon for the desktop, at the sizes icon themes use.
APP_ID = "org.tolvane.Tolvane"
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def write_scaled(path, size, view, body):
    path.parent.mkdir(parents=True, exist_ok=True)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {view} {view}">'
           f'{body}</svg>\n')
    if path.suffix == ".svg":
        path.write_text(svg)
        return
    subprocess.run(["convert", "-background", "none", "-density", "96", "svg:-", f"PNG32:{path}"],
                   input=svg.encode(), check=True)


def desktop_icons(out):
    for kind, name, view, body in (("apps", APP_ID, 42, APP["tolvane"]),
                                   ("mimetypes", "application-x-tolvane-package", 32, ICONS["pack"])):
        write_scaled(out / "scalable" / kind / f"{name}.svg", view, view, body)
        for size in DESKTOP_SIZES:
            write_scaled(out / f"{size}x{size}" / kind / f"{name}.png", size, view, body)


def main():
    desktop_icons(pathlib.Path(__file__).resolve().parent.parent / "desktop" / "icons" / "hicolor")
    out = pathlib.Path(__file__).resolve().parent / "icons"
    out.mkdir(exist_ok=True)
    for name, body in ICONS.items():
        write(name, 32, body, out)
    for name, body in SMALL.items():
        write(name, 16, body, out)
    for name, body in APP.items():
        write(name, 42, body, out)


if __name__ == "__main__":
    main()
