#!/usr/bin/env python3
"""Writes data/card_data.txt and data/skill_data.txt from the structured source in this folder.

The committed data/*.txt files are the source of truth: the build never runs this script. Run it
after editing abilities.py, skills.py or cards.py, then run `check_tables.py` and the table checks
of kolvex-tool. Output is deterministic (fixed seed).

    python3 tools/content/make_tables.py [--out DIR]
"""
import argparse
import re
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from abilities import AB, SP  # noqa: E402
from skills import FIXED, KW, LT, COUNTDOWN_JP, COUNTDOWN_EN  # noqa: E402
from cards import FIXED_CARDS, CHOICES, SPELL_NAMES, ADJ, NOUN, M  # noqa: E402

CARD_COUNT = 440
SKILL_COUNT = 497
COLOURS = {"Y": "yellow", "B": "blue", "R": "red", "G": "green", "P": "purple", "N": "grey"}

# Ability numbers with behaviour (skill abilities and spells).
CASES = sorted(set([20] + list(range(22, 153)) + [155] + list(range(158, 161)) + list(range(162, 199))
                   + list(range(200, 207)) + list(range(210, 222)) + list(range(224, 228))
                   + list(range(229, 234)) + list(range(235, 267)) + list(range(268, 278))
                   + list(range(279, 364))))
SPELL_CASES = sorted(set(list(range(400, 408)) + list(range(410, 418)) + list(range(420, 428))
                         + list(range(430, 438)) + list(range(440, 449))))

PREFIX = {
    2: ("加護：", "Blessing: "), 6: ("待機完了：", "When the wait ends: "), 10: ("登場：", "Shout: "),
    11: ("場に出た時、", "On entering: "), 12: ("他のモンスターが場に出るたび、", "Whenever another monster enters, "),
    13: ("正面にモンスターが来るたび、", "Whenever a monster comes in front of this, "),
    14: ("敵モンスターが場に出るたび、", "Whenever an enemy monster enters, "), 15: ("共鳴：", "Resonance: "),
    16: ("味方が場に出るたび、", "Whenever another ally enters, "), 20: ("遺言：", "Last words: "),
    21: ("味方が破壊されるたび、", "Whenever another ally dies, "),
    22: ("他のモンスターが破壊されるたび、", "Whenever another monster dies, "),
    23: ("敵モンスターが破壊されるたび、", "Whenever an enemy monster dies, "),
    30: ("ダメージを受けるたび、", "Whenever this takes damage, "), 32: ("モンスターが回復するたび、", "Whenever a monster is healed, "),
    33: ("自分がダメージを受けるたび、", "Whenever your player takes damage, "),
    34: ("相手ターンに味方がダメージを受けるたび、", "Whenever an ally takes damage on the enemy's turn, "),
    37: ("攻撃時、", "On attack: "), 38: ("正面から攻撃されるたび、", "Whenever this is attacked from the front, "),
    40: ("移動するたび、", "Whenever this moves, "), 43: ("躍動：", "Dash: "),
    44: ("正面のモンスターが去るたび、", "Whenever the monster in front leaves, "),
    45: ("味方が移動するたび、", "Whenever another ally moves, "),
    50: ("モンスターカードが使われるたび、", "Whenever a monster card is played, "),
    51: ("相手がスペルを使うたび、", "Whenever the enemy casts a spell, "),
    52: ("カードが使われるたび、", "Whenever a card is played, "), 53: ("自分がスペルを使うたび、", "Whenever you cast a spell, "),
    54: ("スペルが使われるたび、", "Whenever a spell is cast, "), 60: ("自分のターン開始時、", "At the start of your turn, "),
    61: ("自分のターン終了時、", "At the end of your turn, "), 62: ("ターン終了時、", "At the end of each turn, "),
    63: ("ターン開始時、", "At the start of each turn, "),
    65: ("手札にある間、自分のターン終了時、", "While in hand, at the end of your turn, "),
    70: ("自分がカードを引くたび、", "Whenever you draw, "), 71: ("カードが捨てられるたび、", "Whenever a card is discarded, "),
    80: ("フォースを使うたび、", "Whenever you use the Force, "),
}

# Shouts whose target is an own monster (CPU hint 2) or an enemy (hint 3); other shouts get 1.
OWN_TARGET = {25, 49, 137, 143, 144, 145, 146, 171, 233, 300, 305, 361}
ENEMY_TARGET = {20, 23, 74, 76, 77, 78, 95, 104, 114, 139, 142, 147, 169, 204, 206, 220, 227, 236,
                252, 275, 325, 344, 355, 356}
# Shouts the CPU should never open with (they help the opponent).
CPU_AVOID = {213, 272, 318, 35}
# Cards whose effect needs a full deck: the CPU keeps them while its deck is short.
DECK_HUNGRY = {85, 289, 302, 309, 323, 360, 317, 339}
# Abilities strong enough to cost more or to be soul cards.
STRONG = {45, 166, 173, 274, 302, 336, 326, 67, 188, 105, 168, 210, 400, 113, 126, 339, 215, 96,
          191, 313, 324, 295, 132, 277, 293, 106, 332, 128, 265, 343}
END_SPELLS = {405, 406, 414, 431, 436, 447}
# Statics that act on other units or on a player (their CPU worth is flat, not a percentage).
AURA_ON_OTHERS = {29, 45, 67, 117, 118, 121, 122, 128, 164, 168, 173, 241, 265, 332, 333, 336, 343}
# Colour theme of the fixed skills that run no numbered ability.
THEME = {23: "N", 24: "B", 64: "R", 95: "Y", 101: "B", 132: "Y", 163: "P", 170: "R", 174: "R",
         175: "Y", 235: "R", 239: "R", 244: "G", 262: "P", 284: "N", 361: "Y", 388: "R", 456: "Y",
         478: "N", 61: "B", 88: "P", 140: "P", 161: "G", 183: "Y", 253: "G", 357: "P", 366: "B",
         451: "G", 458: "N", 463: "P", 475: "P", 479: "P", 494: "P", 495: "G"}


LETTER = {v: k for k, v in COLOURS.items()}


def load_pins():
    """id -> (colour letter, cost, soul, doll, rarity, price tier) of the published card ids."""
    pins = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pins.csv")
    if not os.path.exists(path):
        return pins
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        f = line.strip().split(",")
        pins[int(f[0])] = (LETTER[f[1]], int(f[2]), int(f[3]), int(f[4]), int(f[5]), int(f[6]))
    return pins


def wrap_jp(text, width=12):
    """Line breaks ("_") for a Japanese text: never inside a katakana word, a number or a quoted
    name; a line prefers to end after a particle or a comma; punctuation never starts a line."""
    if not text:
        return text
    tokens = re.findall(r"[ァ-ヴー・]+|[0-9+\-/XＸ]+|『[^』]*』|【[^】]*】|.", text)
    out, line = [], ""
    soft = set("、。をにのはがでとへも")
    closing = "、。ー」』）)"
    for i, tok in enumerate(tokens):
        nxt = tokens[i + 1] if i + 1 < len(tokens) else ""
        if line and len(line) + len(tok) > width + 1 and tok[0] not in closing:
            out.append(line)
            line = ""
        line += tok
        if nxt and nxt[0] not in closing and (
                (len(line) >= width - 3 and tok[-1] in soft and not (tok == "に" and nxt == "つ"))
                or len(line) >= width + 1):
            out.append(line)
            line = ""
    if line:
        out.append(line)
    # Merge a trailing fragment of one or two characters into the line before.
    if len(out) > 1 and len(out[-1]) <= 2:
        tail = out.pop()
        out[-1] += tail
    return "_".join(out)


def wrap_en(text, width=26):
    words, out, line = text.split(" "), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            out.append(line)
            line = w
        else:
            line = (line + " " + w) if line else w
    if line:
        out.append(line)
    return "_".join(out)


class Tables:
    def __init__(self):
        self.skills = {}      # id -> dict
        self.generic = {}     # ability -> skill id
        self.special = {}     # name -> skill id
        self.cards = {}       # id -> dict
        self.rng = random.Random(20261227)
        self.pins = load_pins()

    # ----- skills -------------------------------------------------------------------------
    def free_skill_id(self, prefer=None):
        if prefer is not None and 0 <= prefer < SKILL_COUNT and prefer not in self.skills:
            return prefer
        for i in range(26, SKILL_COUNT):
            if i not in self.skills:
                return i
        raise SystemExit("skill ids exhausted")

    def add_skill(self, sid, jp, ab, t, cls, en, v5=0, v6=0, v7=0, v8=0, v9=0):
        assert sid not in self.skills, sid
        self.skills[sid] = dict(jp=jp, ab=ab, t=t, cls=cls, en=en, v5=v5, v6=v6, v7=v7, v8=v8, v9=v9)

    def build_skills(self, placed_fixed, wanted_generic):
        for sid, (jp, ab, t, cls, en, v5, v6, v7, v9) in FIXED.items():
            self.add_skill(sid, jp, ab, t, cls, en, v5, v6, v7, 0, v9)
        for n in SPELL_CASES:
            jp, en, side, _ = SP[n]
            self.add_skill(n, jp, n, 0, LT, en, 0, 0, 0, side, 0)
        covered = {FIXED[s][1] for s in placed_fixed}
        need = [n for n in CASES if n not in covered] + sorted(wanted_generic)
        need = sorted(set(need))
        # First give every ability its own number where that id is still free, then fill the gaps.
        later = []
        for n in need:
            if n not in self.skills and n < SKILL_COUNT and n not in range(400, 449):
                self.generic[n] = n
                self.add_generic(n, n)
            else:
                later.append(n)
        for n in later:
            sid = self.free_skill_id()
            self.generic[n] = sid
            self.add_generic(sid, n)
        # Skills that carry only a text or run the countdown.
        self.special["CD"] = self.free_skill_id()
        self.add_skill(self.special["CD"], COUNTDOWN_JP, 10, 60, LT, COUNTDOWN_EN, 0, 0)
        for key, ab in (("W215", 215), ("W292", 292), ("W166", 166)):
            sid = self.free_skill_id()
            self.special[key] = sid
            _, jp, en, v6, _ = AB[ab]
            self.add_skill(sid, PREFIX[6][0] + jp, ab, 6, LT, PREFIX[6][1] + en, 0, 0)
        texts = {
            "S_casket": ("ショップで買うと、プレゼントとして届く特別な品", "A special item: bought in the shop@ it arrives as a present."),
            "S_gold300": ("パックから出ると300ゴールドになる", "Found in a pack: turns into 300 gold."),
            "S_gold500": ("パックから出ると500ゴールドになる", "Found in a pack: turns into 500 gold."),
        }
        for key, (jp, en) in texts.items():
            sid = self.free_skill_id()
            self.special[key] = sid
            self.add_skill(sid, jp, 0, 1, LT, en)
        # Every remaining id is a reserved row: no text, no ability.
        for sid in range(SKILL_COUNT):
            if sid not in self.skills:
                self.add_skill(sid, "", 0, 1, LT, "")

    def add_generic(self, sid, n):
        t, jp, en, v6, _ = AB[n]
        pj, pe = PREFIX.get(t, ("", ""))
        v7 = 2 if t in (40, 43, 45) else 0
        v5 = 0
        if t == 20 or (t == 4 and n in AURA_ON_OTHERS):
            # Worth that does not grow with the monster's own body: flat points.
            v5, v6 = v6, 0
        if pe.endswith(", ") and en[:1].isupper() and not en.startswith(("Shout", "Haste", "Taunt")):
            en = en[0].lower() + en[1:]
        self.add_skill(sid, pj + jp, n, t, LT, pe + en, v5, v6, v7, 0, 0)

    def resolve(self, s):
        if isinstance(s, int):
            return s
        if s.startswith("A"):
            return self.generic[int(s[1:])]
        return self.special[s]

    # ----- cards --------------------------------------------------------------------------
    def build_cards(self):
        for cid, d in FIXED_CARDS.items():
            self.cards[cid] = dict(d, skills=[self.resolve(s) for s in d["skills"]])
        for n, (jp, en, cost) in SPELL_NAMES.items():
            cid = n - 100
            col = SP[n][3]
            per = 1 if n in (400, 426, 443, 447, 410) else 0
            self.cards[cid] = dict(jp=jp, en=en, col=col, type="spell", cost=cost, soul=0, skills=[n],
                                   atk=0, hp=0, doll=0, rar=0, per=per,
                                   h19=1 if n in END_SPELLS else 0)
        self.cards[340]["note"] = "starter"
        for cid, (jp, en, sk) in CHOICES.items():
            self.cards[cid] = dict(jp=jp, en=en, col="N", type="skill", cost=0, soul=0,
                                   skills=[self.resolve(s) for s in sk], atk=0, hp=0, doll=0,
                                   rar=-2, per=0, cpu=1, h19=-1)

    def place(self, placed_fixed):
        on_cards = {s for c in self.cards.values() for s in c["skills"]}
        todo = []
        for n, sid in sorted(self.generic.items()):
            if sid not in on_cards:
                todo.append((sid, AB[n][4]))
        theme_of_fixed = {}
        for s in placed_fixed:
            ab = FIXED[s][1]
            theme_of_fixed[s] = THEME.get(s) or (AB[ab][4] if ab in AB else "N")
        for s in sorted(placed_fixed):
            if s not in on_cards and s not in (19,):
                todo.append((s, theme_of_fixed[s]))
        free = [i for i in range(CARD_COUNT) if i not in self.cards]
        # Cards that must hold several skills together.
        combos = [
            (["A163", "A164", 379, 380], "G", 5, "蜘蛛の女王", "Spider Queen"),
            (["CD", 19, "W215"], "B", 2, "眠れる賢者", "Dreaming Sage"),
            (["CD", 18, "W292"], "R", 3, "火薬庫の番人", "Powder Keeper"),
            (["CD", 19, "W166"], "P", 4, "破滅を告げる者", "Herald of Ruin"),
            (["A211", "A212"], "P", 4, "彷徨う双魂", "Twinsoul Wanderer"),
            ([2, 470], "Y", 3, "茨の聖女", "Thorn Saint"),
            ([471, 10], "Y", 3, "身代わりの騎士", "Stand-in Knight"),
            ([472], "P", 2, "影の番兵", "Shadow Watch"),
            ([481], "B", 3, "重力の魔女", "Gravity Witch"),
            ([482], "B", 4, "封じの司書", "Sealing Librarian"),
            ([483], "P", 4, "沈黙の修道女", "Silent Nun"),
            ([469], "N", 3, "変幻の戦士", "Shifting Warrior"),
            ([480], "N", 4, "変幻の賢者", "Shifting Sage"),
            ([13, 11], "Y", 4, "重装の聖騎士", "Plated Crusader"),
            ([14, 12], "N", 5, "蒸気の巨兵", "Steam Colossus"),
            ([15, 9], "P", 6, "不滅の魔王", "Undying Overlord"),
            ([16, 8], "P", 3, "魂喰らい", "Soul Eater"),
            ([20, 1, 8], "R", 2, "病める狂戦士", "Fevered Berserker"),
            ([21, 12], "P", 3, "朽ちた甲冑", "Rotting Armor"),
        ]
        used = set()
        for skills, col, cost, jp, en in combos:
            sids = [self.resolve(s) for s in skills]
            used.update(sids)
            cid = free.pop(0)
            self.cards[cid] = self.make_monster(cid, col, sids, cost=cost)
            self.cards[cid].update(jp=jp, en=en)
        todo = [(s, c) for s, c in todo if s not in used]
        order = list(COLOURS)
        want = {c: [s for s, col in todo if col == c] for c in COLOURS}
        for c in COLOURS:
            self.rng.shuffle(want[c])
        slots_by_col = {c: [] for c in COLOURS}
        unpinned = []
        for cid in free:
            if cid in self.pins:
                slots_by_col[self.pins[cid][0]].append(cid)
            else:
                unpinned.append(cid)
        # New ids (beyond the published ones) go to the colours with most skills per card.
        for cid in unpinned:
            c = max(order, key=lambda k: len(want[k]) / (len(slots_by_col[k]) + 1))
            slots_by_col[c].append(cid)
        print("cards per colour", {c: len(slots_by_col[c]) for c in order},
              "skills", {c: len(want[c]) for c in order}, file=sys.stderr)
        for c in order:
            skills = sorted(want[c], key=lambda sid: -self.power(sid))
            # The strongest skills go to the dearest cards (soul cards first).
            slots = sorted(slots_by_col[c], key=lambda cid: (-self.pins.get(cid, (0, 0, 0))[2],
                                                            -self.pins.get(cid, (0, 0))[1], cid))
            per_card = {cid: [] for cid in slots}
            for cid, sid in zip(slots, skills):
                per_card[cid].append(sid)
            # The surplus shares cards: each goes to the weakest card whose skill has another
            # timing, so a card never holds two Shouts or two auras.
            for sid in sorted(skills[len(slots):], key=self.power):
                t = self.skills[sid]["t"]
                cands = [cid for cid in slots if len(per_card[cid]) < 2
                         and all(self.skills[o]["t"] != t for o in per_card[cid])]
                cands = cands or [cid for cid in slots if len(per_card[cid]) < 3]
                best = min(cands, key=lambda cid: (sum(self.power(o) for o in per_card[cid]),
                                                   -self.pins.get(cid, (0, 0))[1], cid))
                per_card[best].append(sid)
            for cid in slots:
                self.cards[cid] = self.make_monster(cid, c, per_card[cid])
        self.name_cards()
        self.fill_columns()

    def power(self, sid):
        """Rough strength of a skill: 3 game-changing, 2 strong aura, 1 ordinary, 0 drawback."""
        row = self.skills[sid]
        if row["ab"] in STRONG:
            return 3
        if row["v6"] < 0:
            return 0
        if row["v6"] >= 25 and row["t"] in (0, 1, 4, 5, 35):
            return 2
        return 1

    def make_monster(self, cid, col, sids, cost=None):
        # Each card draws from its own generator, so editing one card leaves the others as they are.
        rng = random.Random(cid * 7919 + 20261227)
        abil = [self.skills[s]["ab"] for s in sids]
        strong = any(a in STRONG for a in abil)
        draw_cost = rng.choices([1, 2, 3, 4, 5, 6, 7, 8], [12, 20, 21, 18, 13, 9, 5, 2])[0]
        if cost is None:
            cost = max(draw_cost, 4) if strong else draw_cost
        weight = 0
        for s in sids:
            row = self.skills[s]
            if row["cls"] == KW:
                weight += 1 if s not in (3, 5, 13, 14, 15, 16, 17, 20, 21, 22) else -1
            elif row["v6"] < 0 and row["t"] not in (10, 15):
                weight -= 1
            elif row["ab"] in STRONG:
                weight += 2
            elif row["ab"] or row["t"] in (0,):
                weight += 1
        soul = 0
        if strong and rng.random() < 0.6:
            soul = rng.choice([1, 1, 2])
        elif cost >= 5 and rng.random() < 0.15:
            soul = 1
        doll = 1 if (col == "B" and rng.random() < 0.25) or (col == "N" and rng.random() < 0.2) else 0
        rar = 1 if soul else 0
        per = 1 if soul else (2 if strong and rng.random() < 0.3 else 0)
        if cid in self.pins:
            col, cost, soul, doll, rar, per = self.pins[cid]
        budget = 2 * cost + 2 - weight + 2 * soul
        budget = max(1, budget)
        ratio = {"R": 0.55, "Y": 0.4, "B": 0.42, "G": 0.5, "P": 0.52, "N": 0.45}[col]
        atk = int(round(budget * ratio + rng.uniform(-0.6, 0.6)))
        atk = min(max(atk, 0), budget - 1)
        hp = max(1, budget - atk)
        return dict(jp=None, en=None, col=col, type="monster", cost=cost, soul=soul, skills=sids,
                    atk=atk, hp=hp, doll=doll, rar=rar, per=per)

    def name_cards(self):
        taken = {(c["jp"]) for c in self.cards.values() if c.get("jp")}
        pools = {}
        for col in COLOURS:
            adj, noun = ADJ[col], NOUN[col]
            combos = []
            # Walk the adjective x noun grid diagonally so neighbouring ids never share a word.
            for i in range(len(adj) * len(noun)):
                a, n = adj[i % len(adj)], noun[(i // len(adj) + i) % len(noun)]
                if any(ch in n[0] for ch in a[0].rstrip("の")):
                    continue  # "氷の氷竜": the same word twice
                if (a, n) not in combos:
                    combos.append((a, n))
            combos.reverse()
            pools[col] = combos
        for cid in sorted(self.cards):
            c = self.cards[cid]
            if c.get("jp"):
                continue
            pool = pools[c["col"]]
            while True:
                (aj, ae), (nj, ne) = pool.pop()
                jp, en = aj + nj, ae + " " + ne
                if jp not in taken:
                    break
            taken.add(jp)
            c["jp"], c["en"] = jp, en

    def fill_columns(self):
        for cid, c in self.cards.items():
            rel = list(c.get("rel", []))
            for s in c["skills"]:
                for text in (self.skills[s]["jp"],):
                    i = text.find("{c:")
                    while i >= 0:
                        j = text.index("}", i)
                        n = int(text[i + 3:j])
                        if n not in rel and n != cid:
                            rel.append(n)
                        i = text.find("{c:", j)
            c["rel"] = rel
            if c["type"] == "monster":
                h17 = h18 = 0
                for s in c["skills"]:
                    row = self.skills[s]
                    if row["t"] == 10 and not h17:
                        h17 = 3 if row["ab"] in ENEMY_TARGET else 2 if row["ab"] in OWN_TARGET else 1
                        if row["ab"] in CPU_AVOID:
                            h17 = -1
                    if row["t"] == 15 and not h18:
                        h18 = 3 if row["ab"] in ENEMY_TARGET else 2 if row["ab"] in OWN_TARGET else 1
                c.setdefault("h17", h17)
                c.setdefault("h18", h18)
            c.setdefault("h17", 0)
            c.setdefault("h18", 0)
            c.setdefault("h19", 0)
            cpu = 0
            if any(self.skills[s]["ab"] in DECK_HUNGRY for s in c["skills"]):
                cpu = 2
            c.setdefault("cpu", cpu)
            c.setdefault("art", cid)
        # Choice cards show the art of the unit that offers them.
        for cid in CHOICES:
            giver = 469 if cid < 368 else 480
            for oid, o in self.cards.items():
                if o["type"] == "monster" and giver in o["skills"]:
                    self.cards[cid]["art"] = oid
                    self.cards[oid]["rel"] = [365 if giver == 469 else 369]

    # ----- output -------------------------------------------------------------------------
    def name_of(self, n, lang):
        c = self.cards[n]
        return ("『%s』" % c["jp"]) if lang == "jp" else ('"%s"' % c["en"])

    def subst(self, text, lang):
        if lang == "en":
            for art in ("a {c:", "an {c:", "A {c:"):
                text = text.replace(art, "{c:")
        i = text.find("{c:")
        while i >= 0:
            j = text.index("}", i)
            n = int(text[i + 3:j])
            text = text[:i] + self.name_of(n, lang) + text[j + 1:]
            i = text.find("{c:")
        return text

    def skill_lines(self):
        lines = [
            "id," + ",".join(str(i) for i in range(10)),
            "番号,テキスト,能力番号,タイミング,種別(1=キーワード),バフ(英語テキスト),CPU加算値,CPU割合(%),CPU移動,CPU対象側,CPU移動不可",
            "id,Japanese text,ability,timing,class (1 keyword),English text,CPU flat worth,CPU percent worth,CPU move class (1 enemy 2 own 3 both),CPU spell side (1 own 2 enemy),CPU no move",
            "タイミング,0=特性 1=テキストなし 2=加護 4=常時 5=常時(後) 6=待機完了 10=登場(手札から) 11=場に出た時 12=他が場に出た時",
            "タイミング,13=正面に来た時 14=敵が場に出た時 15=共鳴 16=味方が場に出た時 17=正面(未使用) 18=攻撃力3以上の敵が出た時",
            "タイミング,20=遺言 21=味方破壊 22=他のモンスター破壊 23=敵破壊 24=人形以外破壊 25=装備(味方が手札から)",
            "タイミング,30=被ダメージ 31=他が被ダメージ 32=回復 33=自分が被ダメージ 34=相手ターンに味方が被ダメージ 35=戦闘ダメージ(未収集) 36=攻撃のみ(未収集)",
            "タイミング,37=攻撃時 38=正面から攻撃された時 40=移動 41=他が移動 42=こちらへ移動 43=躍動 44=正面が去った 45=味方が移動",
            "タイミング,50=モンスターカード使用 51=相手のスペル 52=カード使用 53=自分のスペル 54=スペル使用",
            "タイミング,60=自分のターン開始 61=自分のターン終了 62=ターン終了 63=ターン開始 65=手札で自分のターン終了 70=ドロー 71=捨て札 80=フォース",
        ]
        for sid in range(SKILL_COUNT):
            r = self.skills[sid]
            jp = self.subst(r["jp"], "jp")
            en = self.subst(r["en"], "en")
            if r["cls"] != KW and "_" not in jp:
                jp = wrap_jp(jp)
            # "Shout: deal ..." -> "Shout: Deal ...": a label is followed by a sentence.
            en = re.sub(r"^([A-Z][A-Za-z' ]*: )([a-z])", lambda m: m.group(1) + m.group(2).upper(), en)
            if r["cls"] != KW and "_" not in en:
                en = wrap_en(en)
            en = en.replace(",", "@")
            fields = [str(sid), jp, r["ab"], r["t"], r["cls"], en, r["v5"], r["v6"], r["v7"], r["v8"], r["v9"]]
            lines.append(",".join(str(f) for f in fields))
        return lines

    def card_lines(self):
        lines = [
            "id," + ",".join(str(i) for i in range(23)),
            "番号,名前,色,種類,コスト,英語名,ソウル,スキル,攻撃力,体力,人形,絵番号,絵x,絵y,関連カード,カード番号,レア度,未使用,CPU登場,CPU共鳴,CPU温存,CPU制限,価格帯,メモ",
            "id,name,colour,type,cost,English name,soul,skills,attack,health,doll,art,art x,art y,related,number,rarity (-1 token -2 special),unused,CPU play early,CPU play early awakened,CPU hold spell,CPU restriction,price tier,note",
        ]
        for cid in range(CARD_COUNT):
            c = self.cards[cid]
            skills = ".".join(str(s) for s in c["skills"]) if c["skills"] else "0"
            rel = ".".join(str(r) for r in c["rel"]) if c["rel"] else "0"
            fields = [cid, c["jp"], COLOURS[c["col"]], c["type"], c["cost"], c["en"], c["soul"], skills,
                      c["atk"], c["hp"], c["doll"], c["art"], 0, 0, rel, cid, c["rar"], 0,
                      c["h17"], c["h18"], c["h19"], c["cpu"], c["per"], c.get("note", "")]
            lines.append(",".join(str(f) for f in fields))
        return lines


def placed_fixed_skills():
    """The fixed skills that stand on some card (the rest are granted, avatar or cost codes)."""
    not_placed = {0, 17, 18, 25, 49, 50, 51, 52, 53, 59, 60, 92, 93, 106, 107, 129, 137, 146, 157, 167,
                  217, 260, 261, 278, 290, 291, 292, 293, 294, 298, 303, 304, 306, 327, 333, 373, 384,
                  396, 399, 461, 473, 474, 484, 485, 496, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                  15, 16, 19, 20, 21, 22}
    return sorted(s for s in FIXED if s not in not_placed)


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()
    t = Tables()
    placed = placed_fixed_skills()
    wanted = set()
    for d in list(FIXED_CARDS.values()) + [dict(skills=s) for _, _, s in CHOICES.values()]:
        for s in d["skills"]:
            if isinstance(s, str) and s.startswith("A"):
                wanted.add(int(s[1:]))
    for s in ("A163", "A164", "A211", "A212"):
        wanted.add(int(s[1:]))
    t.build_skills(placed, wanted)
    t.build_cards()
    t.place(placed)
    keyword_sprinkle(t)
    for name, lines in (("skill_data.txt", t.skill_lines()), ("card_data.txt", t.card_lines())):
        path = os.path.join(args.out, name)
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8"))
        print("wrote", path, len(lines), "lines")


def keyword_sprinkle(t):
    """Give some plain collectible monsters a keyword, by colour theme."""
    themes = {"Y": [2, 10, 2, 7], "B": [6, 24, 4], "R": [1, 8, 1, 239], "G": [8, 1, 10], "P": [6, 95, 163],
              "N": [10, 11, 4]}
    rng = random.Random(7)
    for cid in sorted(t.cards):
        c = t.cards[cid]
        if c["type"] != "monster" or c["rar"] < 0 or cid in FIXED_CARDS:
            continue
        if len(c["skills"]) >= 2 or rng.random() > 0.22:
            continue
        kw = rng.choice(themes[c["col"]])
        if kw not in c["skills"]:
            c["skills"].append(kw)
            if c["hp"] > 1:
                c["hp"] -= 1
            elif c["atk"] > 0:
                c["atk"] -= 1


if __name__ == "__main__":
    main()
