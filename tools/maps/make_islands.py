#!/usr/bin/env python3
"""Writes the shipped island layouts: content/Maps/MAP_<id>.json and the zone sheets content/MAPCONFIG_<id>.json.

The islands are drawn here as rectangles of cells; the zone sheets list every cell of every zone, as the game
reads them. Run it after changing an island and commit what it writes. With --out DIR it writes into DIR instead of
content/ (the same names below it), so that a check can compare what it writes with the shipped files.
"""
import argparse
import json
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def rect(x, y, w, h):
    return {"x": x, "y": y, "w": w, "h": h}


def cells_of(r):
    return [(x, y) for x in range(r["x"], r["x"] + r["w"]) for y in range(r["y"], r["y"] + r["h"])]


def cell(x, y):
    return {"x": x, "y": y}


def readable(value, depth=0):
    """JSON with one member per line at the top, one entry per line in lists of objects, the rest compact."""
    compact = lambda v: json.dumps(v, separators=(", ", ": "))
    pad = " " * (depth + 1)
    if isinstance(value, dict) and depth == 0:
        members = [f"{pad}{json.dumps(k)}: {readable(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n}"
    if isinstance(value, list) and value and isinstance(value[0], dict):
        return "[\n" + ",\n".join(pad + compact(v) for v in value) + "\n" + " " * depth + "]"
    return compact(value)


class Island:
    def __init__(self, map_id, music="music_main"):
        self.map_id = map_id
        self.music = music
        self.zones = []  # (zone id, [rects], anchor)
        self.adjacent = {}
        self.bridges = []
        self.objects = []
        self.characters = []
        self.taken = set()
        # Cells that characters stand on without holding them against the scattering: an object drawn
        # onto one is refused.
        self.standing = set()
        self.corridors = set()

    def zone(self, zone_id, rects, anchor):
        self.zones.append((zone_id, rects, anchor))

    def zone_cells(self, zone_id):
        for z, rects, _ in self.zones:
            if z == zone_id:
                return [c for r in rects for c in cells_of(r)]
        return []

    def bridge(self, zone_id, from_zone, at, path, anchors):
        self.bridges.append({
            "from": from_zone,
            "id": f"br_{self.map_id}_{zone_id}",
            "cell": cell(*at),
            "anchorCells": [cell(*a) for a in anchors],
            "pathCells": [cell(*p) for p in path],
            "zone": zone_id,
        })
        self.corridors.update(path)
        self.taken.update(path)

    def keep_clear(self, *areas):
        """Keeps the cells of each (x, y, w, h) area free of scattered objects: the ways onto the bridges."""
        for x, y, w, h in areas:
            self.taken.update(cells_of(rect(x, y, w, h)))

    def put(self, template, at, size=(1, 1), fields=None):
        footprint = [(at[0] + dx, at[1] + dy) for dx in range(size[0]) for dy in range(size[1])]
        if any(c in self.taken for c in footprint):
            raise ValueError(f"island {self.map_id}: {template} at {at} overlaps")
        if any(c in self.standing for c in footprint):
            raise ValueError(f"island {self.map_id}: {template} at {at} covers a character")
        self.taken.update(footprint)
        entry = {"template": template, "cell": cell(*at)}
        if fields:
            entry["fields"] = [{"name": k, "value": v} for k, v in fields.items()]
        self.objects.append(entry)

    def site(self, template, zone_id, near, size=(2, 2)):
        """Puts a building on the free footprint of the zone nearest to `near` where its picture hides no
        object, after the scattering: the cells the scattering chose stay as they were."""
        inside = set(self.zone_cells(zone_id))
        placed = {(o["cell"]["x"], o["cell"]["y"]) for o in self.objects}
        def free(at):
            cells = [(at[0] + dx, at[1] + dy) for dx in range(size[0]) for dy in range(size[1])]
            if not all(c in inside and c not in self.taken and c not in self.standing for c in cells):
                return False
            # The picture rises over the cells behind the footprint: none of them holds an object, which
            # it would hide from taps.
            column, depth = at[0] - at[1], at[0] + at[1]
            return not any(abs((x - y) - column) <= 2 and depth <= x + y <= depth + 10 for x, y in placed)
        spots = sorted(inside, key=lambda c: (abs(c[0] - near[0]) + abs(c[1] - near[1]), c))
        at = next((c for c in spots if free(c)), None)
        if at is None:
            raise ValueError(f"island {self.map_id}: no room for {template} in zone {zone_id}")
        self.put(template, at, size)

    def scatter(self, rng, template, zone_id, count, fields=None):
        free = [c for c in self.zone_cells(zone_id) if c not in self.taken]
        rng.shuffle(free)
        for c in free[:count]:
            self.put(template, c, fields=fields)

    def write(self):
        buildable = []
        for _, rects, _ in self.zones:
            buildable.extend(rects)
        all_cells = [c for _, rects, _ in self.zones for r in rects for c in cells_of(r)]
        # The camera's bounds in world units: the island's diamond (cell (x, y) lies at ((x - y) / 2, (x + y) / 4))
        # with a margin of two cells.
        xs = [(x - y) / 2 for x, y in all_cells]
        ys = [(x + y) / 4 for x, y in all_cells]
        start = self.characters[0]["cell"] if self.characters else cell(*self.zones[0][2])
        layout = {
            "mapId": self.map_id,
            "grid": {"cellWidth": 1.0, "cellHeight": 0.5, "origin": {"x": 0.0, "y": 0.0}},
            "buildable": {"rects": buildable, "cells": [], "except": [cell(*c) for c in sorted(self.corridors)]},
            "roads": {"rects": [], "cells": [], "except": []},
            "secondaryMinerals": {"rects": [], "cells": [], "except": []},
            "anchors": [cell(*a) for _, _, a in sorted(self.zones)],
            "zoneAdjancents": [{"zoneId": z, "adjancentZones": self.adjacent.get(z, [])} for z, _, _ in sorted(self.zones)],
            "unbuildableZones": [],
            "music": self.music,
            "camera": {"size": 7.0, "minSize": 3.0, "maxSize": 10.0, "start": start,
                       "bounds": {"xMin": min(xs) - 2, "yMin": min(ys) - 1, "xMax": max(xs) + 2, "yMax": max(ys) + 1}},
            "characters": self.characters,
            "objects": self.objects,
            "bridges": [{k: v for k, v in b.items() if k not in ("zone", "from")} for b in self.bridges],
            "clouds": [r for z, rects, _ in self.zones if z != 0 for r in rects],
        }
        config = {
            "mapId": self.map_id,
            "zones": [{"zoneId": z, "anchor": cell(*a), "positionsWithin": [cell(*c) for r in rects for c in cells_of(r)]}
                      for z, rects, a in sorted(self.zones)],
            "bridges": [{"id": b["id"], "connectZones": [b["from"], b["zone"]], "bridgePositions": b["pathCells"],
                         "anchorPositions": b["anchorCells"]} for b in self.bridges],
        }
        os.makedirs(os.path.join(ROOT, "Maps"), exist_ok=True)
        with open(os.path.join(ROOT, "Maps", f"MAP_{self.map_id}.json"), "w") as out:
            out.write(readable(layout) + "\n")
        with open(os.path.join(ROOT, f"MAPCONFIG_{self.map_id}.json"), "w") as out:
            json.dump(config, out, separators=(",", ":"))
            out.write("\n")


def island_one():
    rng = random.Random(1)
    island = Island(1)
    # The start zone in the south, three locked zones behind bridges to the east, the north and beyond.
    island.zone(0, [rect(0, 0, 20, 20)], (10, 10))
    island.zone(1, [rect(20, 0, 12, 20)], (26, 10))
    island.zone(2, [rect(0, 20, 20, 12)], (10, 26))
    island.zone(3, [rect(20, 20, 12, 12)], (26, 26))
    island.adjacent = {0: [1, 2], 1: [0, 3], 2: [0, 3], 3: [1, 2]}
    island.bridge(1, 0, (20, 9), [(20, 9), (20, 10), (21, 9), (21, 10)], [(19, 9), (19, 10)])
    island.bridge(2, 0, (9, 20), [(9, 20), (10, 20), (9, 21), (10, 21)], [(9, 19), (10, 19)])
    island.bridge(3, 1, (25, 20), [(25, 20), (26, 20), (25, 21), (26, 21)], [(25, 19), (26, 19)])
    # The two workers, and Grayson, the first island's story character, beside them. His cell was added
    # after the island's objects were drawn: it is kept free without changing where they fall.
    island.characters = [{"name": 0, "cell": cell(10, 10)}, {"name": 1, "cell": cell(11, 10)},
                         {"name": 2, "cell": cell(12, 10), "variant": "Grayson"}]
    island.taken.update({(10, 10), (11, 10)})
    island.standing.add((12, 10))
    # The house, the storage and the first production buildings, the later ones as building sites.
    island.put("b_02", (6, 12), (3, 3))
    island.put("b_03", (12, 13), (2, 2))
    island.put("b_10", (3, 6), (2, 2))
    island.put("b_09", (14, 4), (2, 2))
    island.put("b_07", (16, 14), (2, 2))
    # Mineral chains of every early resource: trees and stones in the start zone, the rest beyond.
    for template, count in (("r_101", 10), ("r_102", 6), ("r_103", 3), ("r_111", 8), ("r_112", 4), ("r_121", 5)):
        island.scatter(rng, template, 0, count)
    island.scatter(rng, "r_006", 0, 5, {"adsName": "pearl_gem"})
    for template, zone, count in (("r_131", 1, 8), ("r_113", 1, 3), ("r_171", 1, 5), ("r_141", 2, 8),
                                  ("r_103", 2, 4), ("r_161", 2, 5), ("r_151", 3, 6), ("r_121", 3, 4)):
        island.scatter(rng, template, zone, count)
    island.write()


def small_island(map_id, resources, variants=(), later=()):
    rng = random.Random(map_id)
    island = Island(map_id, f"music_island_{map_id}")
    island.zone(0, [rect(0, 0, 16, 16)], (8, 8))
    island.characters = [{"name": 0, "cell": cell(8, 8)}]
    island.taken.add((8, 8))
    for template, count in resources:
        island.scatter(rng, template, 0, count)
    # Chests, bombs, the supply and the offer come after the resources, so that these keep their cells.
    for template, count in variants:
        island.scatter(rng, template, 0, count)
    for template, near in later:
        island.site(template, 0, near)
    island.write()


def island_two():
    rng = random.Random(2)
    island = Island(2, "music_island_2")
    # The landing in the west, the hills behind a bridge to the east and the old mine behind one to the north.
    island.zone(0, [rect(0, 0, 18, 18)], (9, 9))
    island.zone(1, [rect(18, 0, 12, 18)], (24, 9))
    island.zone(2, [rect(0, 18, 18, 12)], (9, 24))
    island.adjacent = {0: [1, 2], 1: [0], 2: [0]}
    island.bridge(1, 0, (18, 8), [(18, 8), (18, 9), (19, 8), (19, 9)], [(17, 8), (17, 9)])
    island.bridge(2, 0, (8, 18), [(8, 18), (9, 18), (8, 19), (9, 19)], [(8, 17), (9, 17)])
    island.characters = [{"name": 0, "cell": cell(9, 9)}, {"name": 1, "cell": cell(10, 9)}]
    island.taken.update({(9, 9), (10, 9)})
    island.keep_clear((16, 6, 6, 6), (6, 16, 6, 6))
    # The storage at the landing; the workshop and the tool smithy wait as building sites.
    island.put("b_03", (12, 11), (2, 2))
    island.put("b_07", (4, 12), (2, 2))
    island.put("b_05", (14, 4), (2, 2))
    # Wood and stone at the landing, the bog iron and fibre in the hills, the supply and chests in the mine.
    for template, count in (("r_101", 8), ("r_102", 5), ("r_103", 2), ("r_111", 8), ("r_112", 4), ("r_121", 4)):
        island.scatter(rng, template, 0, count)
    island.scatter(rng, "r_006", 0, 2, {"adsName": "pearl_gem"})
    for template, zone, count in (("r_141", 1, 10), ("r_131", 1, 6), ("r_113", 1, 3), ("r_171", 1, 3),
                                  ("r_161", 2, 5), ("r_151", 2, 4), ("r_103", 2, 3)):
        island.scatter(rng, template, zone, count)
    for template, zone in (("r_002", 1), ("r_003", 2), ("r_007", 2), ("r_009", 2), ("r_012", 0)):
        island.scatter(rng, template, zone, 1)
    # The kitchen hearth and the wishing tree at the landing's west corner, clear of the ways the chain
    # walks; the fallen logs at the back of the hills; the old mine, the cave's quest table and the
    # boulders in the mine.
    for template, zone, near in (("b_22", 0, (0, 11)), ("b_23", 0, (1, 15)), ("b_25", 1, (28, 16)),
                                 ("b_24", 2, (2, 27)), ("b_121", 2, (5, 27)), ("b_26", 2, (13, 27))):
        island.site(template, zone, near)
    island.write()


def two_zone_island(map_id, sites, landing, hills, variants=(), later=()):
    """A landing with the island's building sites and a second zone behind a bridge to the east."""
    rng = random.Random(map_id)
    island = Island(map_id, f"music_island_{map_id}")
    island.zone(0, [rect(0, 0, 18, 18)], (9, 9))
    island.zone(1, [rect(18, 0, 12, 18)], (24, 9))
    island.adjacent = {0: [1], 1: [0]}
    island.bridge(1, 0, (18, 8), [(18, 8), (18, 9), (19, 8), (19, 9)], [(17, 8), (17, 9)])
    island.characters = [{"name": 0, "cell": cell(9, 9)}, {"name": 1, "cell": cell(10, 9)}]
    island.taken.update({(9, 9), (10, 9)})
    island.keep_clear((16, 6, 6, 6))
    for template, at in sites:
        island.put(template, at, (2, 2))
    for template, count in landing:
        island.scatter(rng, template, 0, count)
    for template, count in hills:
        island.scatter(rng, template, 1, count)
    for template, zone in variants:
        island.scatter(rng, template, zone, 1)
    # The buildings laid out after the scattering: (template, zone, the cell they stand nearest to).
    for template, zone, near in later:
        island.site(template, zone, near)
    island.write()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder to write into instead of content/")
    ROOT = parser.parse_args().out or ROOT
    island_one()
    island_two()
    # Island 3: the clay flats, the workshop's bricks, the herb garden and the fruit stand.
    two_zone_island(3, (("b_03", (12, 11)), ("b_07", (4, 12))),
                    (("r_102", 6), ("r_101", 6), ("r_103", 2), ("r_112", 6), ("r_111", 4), ("r_141", 5), ("r_121", 4)),
                    (("r_141", 6), ("r_131", 5), ("r_113", 3), ("r_171", 3)), (("r_004", 1), ("r_008", 1)),
                    # The fruit stand, the herb garden and the tea house that trades its herbs at the
                    # landing (the chain ends on the garden and the stand: the build menu sells fields
                    # and animals on island 1 only); the old shrine and the gift stone in the hills.
                    (("b_28", 0, (15, 1)), ("b_29", 0, (1, 15)), ("b_30", 0, (16, 15)), ("b_27", 1, (28, 16)),
                     ("b_31", 1, (27, 2))))
    # Island 4: the copper hills, with the workshop and the smithy to build for the first bronze.
    two_zone_island(4, (("b_03", (12, 11)), ("b_07", (4, 12)), ("b_05", (14, 4))),
                    (("r_103", 5), ("r_102", 4), ("r_101", 6), ("r_113", 5), ("r_112", 4), ("r_151", 6)),
                    (("r_141", 8), ("r_131", 6), ("r_171", 4), ("r_121", 4)),
                    (("r_004", 1), ("r_008", 1), ("r_010", 1), ("r_011", 1)),
                    # The gift stone at the landing, which the island's second quest raises.
                    (("b_31", 0, (2, 14)),))
    # Island 5: the berry woods, where the supply minerals give the gems of the lamps.
    two_zone_island(5, (("b_03", (12, 11)), ("b_07", (4, 12)), ("b_05", (14, 4))),
                    (("r_161", 8), ("r_151", 6), ("r_101", 6), ("r_102", 4), ("r_103", 3)),
                    (("r_141", 6), ("r_131", 6), ("r_112", 5), ("r_113", 3)),
                    (("r_002", 1), ("r_009", 1), ("r_010", 0), ("r_011", 1)))
    # The event island: its barn, which the island's build menu cannot offer, stands as a building site.
    small_island(10, (("r_101", 8), ("r_121", 6)), later=(("b_40", (12, 12)),))
