#!/usr/bin/env python3
"""Quick checks of data/card_data.txt and data/skill_data.txt (form and fixed-role ids).

The game's own checker (`kolvex-tool tables --check`) is the one CI runs; this script is for the
author of the tables and needs nothing but python3.

    python3 tools/content/check_tables.py [DATA_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

CARD_COLS, SKILL_COLS = 23, 10
CARD_HEAD, SKILL_HEAD = 3, 10

# Ability numbers with behaviour: skill abilities and spells.
CASES = set([20] + list(range(22, 153)) + [155] + list(range(158, 161)) + list(range(162, 199))
            + list(range(200, 207)) + list(range(210, 222)) + list(range(224, 228))
            + list(range(229, 234)) + list(range(235, 267)) + list(range(268, 278))
            + list(range(279, 364)))
SPELLS = set(list(range(400, 408)) + list(range(410, 418)) + list(range(420, 428))
             + list(range(430, 438)) + list(range(440, 449)))
ENGINE = set(range(-5, 14)) | set(range(600, 607))
COLOURS = {"yellow", "blue", "red", "green", "purple", "grey"}
JEWEL_COLOUR = ["yellow", "blue", "red", "green", "purple"]

# Ids the game's code names, with what their rows must be.
TOKENS = [14, 15, 16, 17, 26, 28, 31, 35, 75, 95, 127, 128, 147, 149, 150, 153, 213, 225, 230,
          257, 258, 259, 260, 261, 267, 350, 351, 374, 376, 377]
STARTER = {5: 2, 7: 2, 9: 2, 59: 2, 73: 2, 100: 2, 123: 2, 195: 2, 226: 2, 249: 2, 250: 2, 340: 2, 29: 1}
CHOICE_CARDS = [365, 366, 367, 369, 370, 371]
TUTORIAL = [23, 237, 285, 286, 287, 288, 290, 291, 292, 293, 294, 295, 296, 340]
ENGINE_PAIRS = {62: 60, 117: 92, 119: 94, 127: 102, 130: 105, 136: 109, 144: 86, 199: 158, 225: 181,
                231: 187, 246: 200, 247: 200, 329: 41, 131: 253, 391: 270, 470: 341, 471: 341, 472: 341,
                481: 347, 482: 348, 483: 349, 487: 350, 488: 351, 490: 353, 494: 357, 469: 340, 480: 346,
                213: 315, 135: 108, 17: 13, 13: 600, 14: 601, 15: 602, 16: 603, 20: 604, 21: 605, 22: 606}

errors = []


def err(table, line, msg):
    errors.append("%s:%s: %s" % (table, line, msg))


def read(path, head, cols, table):
    raw = open(path, "rb").read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        err(table, 1, "no byte-order mark")
    text = raw[3:].decode("utf-8")
    if not text.endswith("\r\n"):
        err(table, "end", "last line has no CRLF")
    lines = text.split("\n")
    rows = []
    for i, line in enumerate(lines[:-1], 1):
        if not line.endswith("\r"):
            err(table, i, "line does not end in CRLF")
        if "\r" in line[:-1]:
            err(table, i, "carriage return inside a line")
        if i <= head:
            continue
        f = (line[:-1] if line.endswith("\r") else line).split(",")
        if f[0] == "":
            err(table, i, "empty label: the row would be skipped")
            continue
        if len(f) != cols + 1:
            err(table, i, "%d fields, want %d" % (len(f), cols + 1))
            f = (f + [""] * (cols + 1))[:cols + 1]
        if f[0].strip() != str(len(rows)):
            err(table, i, "label %s is not the row id %d" % (f[0], len(rows)))
        rows.append((i, f[1:]))
    return rows


def ints(field):
    return [int(x) for x in field.split(".")]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(HERE, "..", "..", "data"))
    cards = read(os.path.join(data, "card_data.txt"), CARD_HEAD, CARD_COLS, "card_data")
    skills = read(os.path.join(data, "skill_data.txt"), SKILL_HEAD, SKILL_COLS, "skill_data")
    if len(skills) < 497:
        err("skill_data", "-", "%d rows, the highest named skill is 496" % len(skills))
    if len(cards) < 378:
        err("card_data", "-", "%d rows, the highest named card is 377" % len(cards))
    sk = {}
    for sid, (ln, f) in enumerate(skills):
        try:
            ab, t, cls = int(f[1]), int(f[2]), int(f[3])
            [int(x) for x in f[5:10]]
        except ValueError:
            err("skill_data", ln, "integer column holds text")
            continue
        if ab and ab not in CASES and ab not in SPELLS and ab not in ENGINE:
            err("skill_data", ln, "skill %d names ability %d, which has no case" % (sid, ab))
        if t in (4, 5) and ab not in CASES:
            err("skill_data", ln, "static skill %d without a static ability" % sid)
        if cls == 1 and "_" in f[0]:
            err("skill_data", ln, "keyword with a line break")
        sk[sid] = (ab, t, cls, f[0], f[4])
    for s, ab in ENGINE_PAIRS.items():
        if sk.get(s, (None,))[0] != ab:
            err("skill_data", s + SKILL_HEAD + 1, "skill %d must run ability %d" % (s, ab))
    rows = []
    for cid, (ln, f) in enumerate(cards):
        try:
            c = dict(jp=f[0], col=f[1], type=f[2], cost=int(f[3]), en=f[4], soul=int(f[5] or 0),
                     skills=ints(f[6] or "0"), atk=int(f[7]), hp=int(f[8]), doll=int(f[9] or 0) == 1,
                     art=int(f[10]), rel=[r for r in ints(f[13] or "0")], num=int(f[14]),
                     rar=int(f[15]), h=[int(f[i]) for i in (17, 18, 19, 20)], per=int(f[21]))
        except ValueError:
            err("card_data", ln, "integer column holds text")
            rows.append(None)
            continue
        if c["rel"] and c["rel"][0] == 0:
            c["rel"] = []
        if c["col"] not in COLOURS:
            err("card_data", ln, "colour %r" % c["col"])
        if c["type"] not in ("monster", "spell", "skill"):
            err("card_data", ln, "type %r" % c["type"])
        if c["num"] != cid:
            err("card_data", ln, "number column %d is not the id %d" % (c["num"], cid))
        if not 0 <= c["per"] <= 3:
            err("card_data", ln, "price tier %d" % c["per"])
        if not c["jp"] or not c["en"]:
            err("card_data", ln, "card without a name")
        for s in c["skills"]:
            if s not in sk:
                err("card_data", ln, "skill %d has no row" % s)
            elif s and sk[s][3] == "":
                err("card_data", ln, "skill %d is a reserved row without text" % s)
        for r in c["rel"]:
            if not 0 <= r < len(cards):
                err("card_data", ln, "related card %d has no row" % r)
        if c["type"] == "spell":
            first = c["skills"][0]
            if sk.get(first, (0,))[0] not in SPELLS:
                err("card_data", ln, "spell whose first skill runs no spell ability")
        rows.append(c)
    # Every ability with a case is reachable from a card.
    on_cards = {s for c in rows if c for s in c["skills"]}
    reach = {sk[s][0] for s in on_cards if s in sk}
    for n in sorted(CASES | SPELLS):
        if n not in reach:
            err("skill_data", "-", "ability %d is on no card" % n)
    # Fixed-role cards.
    def card(i):
        return rows[i] if i < len(rows) else None
    for i in TOKENS:
        if card(i) and card(i)["rar"] != -1:
            err("card_data", i + CARD_HEAD + 1, "card %d is made by an effect and must be a token" % i)
    for i in CHOICE_CARDS:
        c = card(i)
        if c and (c["type"] != "skill" or c["rar"] >= 0):
            err("card_data", i + CARD_HEAD + 1, "choice card %d must be a special skill card" % i)
    for i in (298, 299):
        if card(i) and card(i)["rar"] != -2:
            err("card_data", i + CARD_HEAD + 1, "gold card %d must be special" % i)
    for i in (14, 15):
        if card(i) and not card(i)["doll"]:
            err("card_data", i + CARD_HEAD + 1, "sapphire card %d must be a doll" % i)
    for n in SPELLS:
        c = card(n - 100)
        if not c or c["type"] != "spell" or c["skills"][0] != n:
            err("card_data", n - 100 + CARD_HEAD + 1, "card %d must be the spell of skill %d" % (n - 100, n))
    # The starter deck obeys the deck rules for its ruby Jewel.
    if sum(STARTER.values()) != 25:
        err("card_data", "-", "starter deck is not 25 cards")
    cols = set()
    for i, n in STARTER.items():
        c = card(i)
        if not c or c["rar"] < 0:
            err("card_data", i + CARD_HEAD + 1, "starter card %d is not collectible" % i)
            continue
        if c["col"] != "grey":
            cols.add(c["col"])
            if c["soul"] and c["col"] != JEWEL_COLOUR[2]:
                err("card_data", i + CARD_HEAD + 1, "starter soul card %d is not red" % i)
    if len(cols) > 2:
        err("card_data", "-", "starter deck has %d colours" % len(cols))
    for i in TUTORIAL:
        if not card(i):
            err("card_data", "-", "tutorial card %d missing" % i)
    # Pools the random picks draw from must not be empty.
    coll = [c for c in rows if c and c["rar"] >= 0]
    for what, ok in (("cost 5 monster", lambda c: c["type"] == "monster" and c["cost"] == 5),
                     ("cost 1 monster", lambda c: c["type"] == "monster" and c["cost"] == 1),
                     ("doll monster", lambda c: c["type"] == "monster" and c["doll"]),
                     ("rarity 0 spell", lambda c: c["type"] == "spell" and c["rar"] == 0)):
        if not any(ok(c) for c in coll):
            err("card_data", "-", "no collectible %s" % what)
    for colour in COLOURS:
        for typ in ("monster", "spell") if colour != "grey" else ("monster",):
            n = sum(1 for c in coll if c["col"] == colour and c["type"] == typ and c["per"] == 0)
            if n < (20 if typ == "monster" else 4):
                err("card_data", "-", "only %d pack %s cards of %s" % (n, typ, colour))
    # The published shape of each id (other tables' decks rely on it) stays as pinned.
    pins = os.path.join(HERE, "pins.csv")
    if os.path.exists(pins):
        for line in open(pins, encoding="utf-8"):
            if line.startswith("#") or not line.strip():
                continue
            f = line.strip().split(",")
            c = card(int(f[0]))
            if c and [c["col"], c["cost"], c["soul"], int(c["doll"]), c["rar"], c["per"]] != \
                    [f[1], int(f[2]), int(f[3]), int(f[4]), int(f[5]), int(f[6])]:
                err("card_data", int(f[0]) + CARD_HEAD + 1, "card %s differs from its published shape in pins.csv" % f[0])
    for e in errors:
        print(e)
    print("%d cards, %d skills, %d problems" % (len(rows), len(sk), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
