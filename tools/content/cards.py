# Cards whose ids the game's code or other tables rely on, and the name pools of the rest.
#
# FIXED_CARDS[id] = dict with keys jp, en, col (Y B R G P N), type ("monster", "spell", "skill"),
# cost, soul, skills (list of skill ids or ability placeholders "A<n>" = the generic skill of
# ability n), atk, hp, doll, rar (-1 token, -2 special, 0 common, 1 rare), per (price tier),
# and optional h17, h18, h19, cpu (CPU columns), rel (related card ids), art.

def M(jp, en, col, cost, atk, hp, skills=(), soul=0, doll=0, rar=0, per=0, **kw):
    d = dict(jp=jp, en=en, col=col, type="monster", cost=cost, soul=soul, skills=list(skills),
             atk=atk, hp=hp, doll=doll, rar=rar, per=per)
    d.update(kw)
    return d


def T(jp, en, col, cost, atk, hp, skills=(), doll=0, **kw):
    """A token: summoned or handed out by an effect, never in packs, decks or the shop."""
    opts = dict(rar=-1, h19=-1, cpu=1)
    opts.update(kw)
    return M(jp, en, col, cost, atk, hp, skills, doll=doll, **opts)


FIXED_CARDS = {
    # The one-turn puzzle fills both draw piles with these two.
    0: M("見習い兵", "Recruit", "N", 1, 1, 2),
    1: M("旅の傭兵", "Sellsword", "N", 2, 2, 2),
    # Starter deck (ruby): 2 copies of each, 1 copy of card 29.
    5: M("火の子", "Ember Imp", "R", 1, 1, 1, [1]),
    7: M("赤毛の斧使い", "Redmane Axeman", "R", 2, 2, 3),
    9: M("火打ちの射手", "Flint Archer", "R", 2, 1, 2, ["A20"], h17=3),
    59: M("熾火の狼", "Cinder Wolf", "R", 3, 3, 2, [1]),
    73: M("焔の盾兵", "Flame Shieldbearer", "R", 3, 2, 4, [2]),
    100: M("溶岩の獅子", "Lava Lion", "R", 4, 3, 4, ["A56"]),
    123: M("炎刃の剣士", "Blazeblade Fencer", "R", 4, 3, 3, ["A23"], h17=3),
    195: M("紅蓮の巨人", "Crimson Giant", "R", 5, 5, 5),
    226: M("爆炎術師", "Blast Mage", "R", 5, 3, 4, ["A91"], h17=1),
    249: M("火山トカゲ", "Volcano Lizard", "R", 1, 2, 1),
    250: M("赤き旗手", "Red Standard-Bearer", "R", 2, 2, 2, [151]),
    29: M("紅炎竜", "Scarlet Flame Dragon", "R", 6, 6, 6, [1, 8], soul=1, rar=1),
    # Sapphire Force dolls: 14 level 0, 15 awakened, 16 the unused third level.
    14: T("水の人形", "Water Doll", "B", 1, 1, 2, doll=1, cpu=0),
    15: T("氷の人形", "Ice Doll", "B", 2, 2, 3, doll=1, cpu=0),
    16: T("蒼玉の人形", "Sapphire Doll", "B", 3, 3, 4, doll=1, cpu=0),
    # Tokens summoned or handed out by abilities and spells.
    17: T("黄泉返りの騎士", "Risen Knight", "P", 4, 4, 4),
    26: T("森の守り人形", "Grove Warden Doll", "G", 3, 3, 5, doll=1),
    28: T("亡霊", "Wraith", "P", 2, 2, 2, doll=1),
    31: T("苗木の兵", "Sapling Soldier", "G", 1, 1, 1, doll=1),
    35: T("樹精", "Dryad", "G", 2, 2, 2),
    75: T("怒れる大樹", "Wrathful Oak", "G", 5, 5, 5),
    76: T("森の小人", "Forest Gnome", "G", 1, 2, 2, cpu=0, h19=0),
    95: T("大地の番兵", "Earth Sentinel", "G", 3, 3, 3, [2]),
    102: T("炎の精霊", "Fire Spirit", "R", 3, 3, 2, [1]),
    103: T("水の精霊", "Water Spirit", "B", 3, 2, 3, [6]),
    104: T("風の精霊", "Wind Spirit", "G", 3, 2, 2, [1, 8]),
    105: T("光の精霊", "Light Spirit", "Y", 3, 1, 4, [2]),
    106: T("闇の精霊", "Shadow Spirit", "P", 3, 3, 3),
    231: T("土の精霊", "Earth Spirit", "N", 3, 2, 4, [10]),
    110: T("からくり箱", "Clockwork Box", "N", 2, 1, 1, ["A89"], doll=1, cpu=0, h19=0),
    121: T("魂の欠片", "Soul Shard", "P", 1, 2, 1, ["A24"], cpu=0, h19=0),
    127: T("傷だらけの亡者", "Scarred Revenant", "P", 4, 4, 3),
    128: T("成木の守護者", "Grown Guardian", "G", 4, 4, 5),
    137: T("呪いの藁人形", "Cursed Straw Doll", "P", 3, 1, 1, ["A36"], doll=1),
    147: T("沼ガエル", "Bog Frog", "B", 1, 1, 2, doll=1),
    148: T("魔界の騎士", "Netherworld Knight", "P", 4, 5, 5, cpu=0, h19=0),
    149: T("深淵の巨神", "Abyssal Colossus", "P", 10, 12, 12, [2, 6, 216]),
    150: T("蜘蛛の仔", "Spiderling", "G", 1, 1, 1, doll=1),
    153: T("骸骨兵", "Skeleton Soldier", "P", 2, 2, 1, doll=1),
    187: T("石の巨兵", "Stone Colossus", "N", 3, 4, 5, cpu=0, h19=0),
    213: T("石像", "Stone Statue", "N", 2, 0, 3, doll=1),
    225: T("泥人形", "Mud Doll", "N", 1, 0, 1, doll=1),
    230: T("灰の不死鳥", "Ash Phoenix", "R", 4, 4, 3, [1]),
    252: T("小鬼", "Imp", "P", 1, 1, 1, cpu=0, h19=0),
    255: T("鉄の棺", "Iron Coffin", "N", 2, 0, 2, doll=1),
    257: T("草の精", "Grass Sprite", "G", 1, 1, 1, doll=1),
    258: T("炎の番人形", "Flame Warden Doll", "R", 3, 3, 4, doll=1),
    259: T("均しの天秤", "Balance Keeper", "N", 2, 2, 2),
    260: T("若木", "Sapling", "G", 1, 1, 3),
    261: T("森の迷い子", "Lost Fawn", "G", 2, 2, 2),
    267: T("毒沼の蟲", "Mire Worm", "P", 1, 1, 1, doll=1),
    268: T("癒しの小精", "Healing Pixie", "G", 1, 1, 2, cpu=0, h19=0),
    350: T("迷い羊", "Stray Lamb", "N", 1, 1, 1),
    351: T("光の守護霊", "Guardian Wisp", "Y", 2, 2, 2),
    374: T("怨念の塊", "Grudge Mass", "P", 2, 2, 2),
    376: T("古の大樹竜", "Ancient Wood Dragon", "G", 7, 6, 6, [8]),
    377: T("森の小精", "Woodling", "G", 1, 1, 2, doll=1),
    # Cards that abilities look for by number.
    83: M("聖堂の衛兵", "Chapel Guard", "Y", 2, 2, 3),
    168: M("群れ狼", "Pack Wolf", "G", 2, 2, 2, [242], rel=[168]),
    233: M("ドングリ兵", "Acorn Trooper", "G", 1, 1, 1),
    166: M("血の契約者", "Blood Pactkeeper", "P", 2, 4, 3, ["A194"], h17=1),
    # The deck editor's first-visit pages show these two soul cards.
    108: M("暁の聖騎士", "Dawn Paladin", "Y", 5, 5, 6, [2, 136], soul=1, rar=1),
    119: M("深海の大賢者", "Abyssal Sage", "B", 5, 3, 5, ["A45"], soul=1, rar=1),
    # Tutorial piles (ruby against ruby): the guide's script is written for these.
    23: M("村の衛士", "Village Guard", "N", 2, 2, 2),
    237: M("村の若者", "Village Youth", "N", 1, 1, 1),
    285: M("見張りの兵", "Lookout", "N", 1, 1, 2),
    286: M("赤鱗の戦士", "Redscale Warrior", "R", 2, 2, 2),
    287: M("洞窟の小鬼", "Cave Goblin", "R", 1, 1, 1),
    288: M("山賊", "Bandit", "R", 2, 2, 1),
    290: M("新米騎士", "Squire", "N", 1, 1, 2),
    291: M("砦の番兵", "Fort Sentry", "N", 2, 2, 3),
    292: M("荒くれ者", "Ruffian", "R", 3, 3, 3),
    293: M("大盾の兵", "Great Shield", "N", 1, 0, 3, [2]),
    294: M("疾風の騎兵", "Gale Rider", "R", 2, 2, 1, [1]),
    295: M("赤熊", "Red Bear", "R", 3, 3, 4),
    296: M("火吹き蜥蜴", "Fire Lizard", "R", 4, 4, 4),
    # Shop items: 297 is bought through the web server; 298 and 299 pay gold when drawn in a pack.
    297: dict(jp="クリスタルの小箱", en="Crystal Casket", col="N", type="skill", cost=0, soul=0,
               skills=["S_casket"], atk=0, hp=0, doll=0, rar=0, per=3, cpu=1, h19=-1, art=213),
    298: dict(jp="金貨の袋", en="Gold Pouch", col="N", type="skill", cost=0, soul=0,
               skills=["S_gold300"], atk=0, hp=0, doll=0, rar=-2, per=0, cpu=1, h19=-1, art=255),
    299: dict(jp="金貨の宝箱", en="Gold Chest", col="N", type="skill", cost=0, soul=0,
               skills=["S_gold500"], atk=0, hp=0, doll=0, rar=-2, per=0, cpu=1, h19=-1, art=255),
}

# Choice cards offered by skills 469 (365-367) and 480 (369-371): the chooser's unit gains the
# first skill of the chosen card.
CHOICES = {
    365: ("速攻の印", "Mark of Haste", [1]),
    366: ("挑発の印", "Mark of Taunt", [2]),
    367: ("装甲の印", "Mark of Armor", [10]),
    369: ("成長の印", "Mark of Growth", ["A54"]),
    370: ("遺志の印", "Mark of Legacy", ["A24"]),
    371: ("火炎の印", "Mark of Flame", ["A170"]),
}

# Spell cards: card 300 + k carries skill 400 + k (the CPU's spell model is keyed by card number).
SPELL_NAMES = {
    400: ("終焉の刻", "Hour of Ending", 8),
    401: ("聖なる鎧", "Holy Mail", 3),
    402: ("火の雨", "Rain of Fire", 5),
    403: ("成長の祝福", "Blessing of Growth", 2),
    404: ("焼き払い", "Scorch", 2),
    405: ("魂の収穫", "Soul Harvest", 2),
    406: ("癒しの光", "Healing Light", 3),
    407: ("消滅の霧", "Fading Mist", 3),
    410: ("魅了の歌", "Charming Song", 5),
    411: ("木の葉隠れ", "Leafstep", 2),
    412: ("痺れの雷", "Numbing Thunder", 4),
    413: ("炎の番兵召喚", "Call the Flame Warden", 4),
    414: ("知恵の泉", "Fount of Wisdom", 4),
    415: ("押し流す波", "Sweeping Wave", 2),
    416: ("蛙化の呪文", "Frog Hex", 4),
    417: ("森の帳", "Forest Veil", 1),
    420: ("大噴火", "Great Eruption", 6),
    421: ("命の火", "Lifefire", 3),
    422: ("死の宣告", "Death Sentence", 4),
    423: ("狂化の薬", "Frenzy Draught", 1),
    424: ("血の生贄", "Blood Sacrifice", 2),
    425: ("黄泉の門", "Gate of the Dead", 4),
    426: ("深淵の召喚", "Abyssal Summoning", 9),
    427: ("森の迷い道", "Wandering Path", 2),
    430: ("勝利の角笛", "Horn of Victory", 4),
    431: ("大地の息吹", "Breath of the Earth", 3),
    432: ("呪いの棘", "Hex Thorn", 2),
    433: ("守りの誓い", "Oath of Guard", 3),
    434: ("火竜の咆哮", "Dragon's Roar", 5),
    435: ("闘志の炎", "Fighting Spirit", 2),
    436: ("女神の抱擁", "Goddess's Embrace", 3),
    437: ("森の守り", "Grove Wardens", 4),
    440: ("火炎弾", "Fireball", 2),
    441: ("雷鎖", "Chain Bolt", 3),
    442: ("沈黙の書", "Tome of Silence", 3),
    443: ("天の裁き", "Judgement", 7),
    444: ("星の導き", "Starlight Guidance", 2),
    445: ("鏡写し", "Mirror Image", 4),
    446: ("祈りの時", "Hour of Prayer", 1),
    447: ("時の砂", "Sands of Time", 6),
    448: ("潮の流れ", "Turning Tide", 1),
}

# Name pools for the collectible monsters: (Japanese, English) adjectives and nouns per colour.
ADJ = {
    "Y": [("陽光の", "Sunlit"), ("聖なる", "Holy"), ("黄金の", "Golden"), ("暁の", "Dawn"),
          ("白翼の", "Whitewing"), ("祈りの", "Prayerful"), ("光輪の", "Haloed"), ("琥珀の", "Amber"),
          ("天空の", "Skyborne"), ("誓いの", "Sworn"), ("輝く", "Shining"), ("麦穂の", "Wheatfield")],
    "B": [("蒼き", "Azure"), ("氷の", "Frost"), ("深海の", "Deepsea"), ("霧の", "Mist"),
          ("月影の", "Moonshade"), ("水晶の", "Crystal"), ("潮騒の", "Tidal"), ("瑠璃の", "Lapis"),
          ("静寂の", "Silent"), ("星読みの", "Stargazer"), ("雪原の", "Snowfield"), ("泉の", "Spring")],
    "R": [("紅蓮の", "Crimson"), ("灼熱の", "Scorching"), ("火山の", "Volcanic"), ("焔の", "Blazing"),
          ("赤銅の", "Copper"), ("爆炎の", "Blastfire"), ("戦場の", "Battlefield"), ("猛き", "Fierce"),
          ("燃え盛る", "Raging"), ("溶岩の", "Lava"), ("鉄火の", "Forgefire"), ("朱の", "Vermilion")],
    "G": [("森の", "Forest"), ("翠の", "Jade"), ("若葉の", "Sprouting"), ("古木の", "Oldwood"),
          ("野生の", "Wild"), ("苔むした", "Mossy"), ("花冠の", "Flowercrown"), ("深緑の", "Deepgreen"),
          ("風の", "Wind"), ("大地の", "Earthen"), ("沢の", "Brookside"), ("蔓の", "Vinebound")],
    "P": [("冥府の", "Netherworld"), ("闇の", "Shadow"), ("呪われた", "Cursed"), ("骸の", "Bone"),
          ("宵闇の", "Dusk"), ("腐れの", "Rotting"), ("亡国の", "Fallen"), ("血塗れの", "Bloodied"),
          ("影の", "Umbral"), ("夜の", "Night"), ("墓所の", "Crypt"), ("紫煙の", "Violet")],
    "N": [("鋼の", "Steel"), ("歯車の", "Cogwork"), ("石の", "Stone"), ("古代の", "Ancient"),
          ("旅の", "Traveling"), ("灰色の", "Grey"), ("鉄の", "Iron"), ("放浪の", "Wandering"),
          ("錆びた", "Rusted"), ("無名の", "Nameless"), ("砂塵の", "Dustland"), ("ぜんまいの", "Clockwork")],
}
NOUN = {
    "Y": [("騎士", "Knight"), ("僧兵", "Warrior Monk"), ("天使", "Angel"), ("獅子", "Lion"),
          ("守護者", "Guardian"), ("巫女", "Priestess"), ("鷹", "Hawk"), ("修道士", "Friar"),
          ("弓兵", "Archer"), ("槍兵", "Lancer"), ("癒し手", "Healer"), ("盾兵", "Shieldbearer"),
          ("聖獣", "Sacred Beast"), ("司祭", "Priest"), ("天馬", "Pegasus")],
    "B": [("魔導師", "Mage"), ("人魚", "Mermaid"), ("海蛇", "Sea Serpent"), ("賢者", "Sage"),
          ("幻術師", "Illusionist"), ("大亀", "Tortoise"), ("魔女", "Witch"), ("雪狐", "Snow Fox"),
          ("書記", "Scribe"), ("人形師", "Puppeteer"), ("鯨", "Whale"), ("精霊使い", "Spiritcaller"),
          ("占い師", "Seer"), ("氷竜", "Ice Wyrm"), ("大蛸", "Octopus")],
    "R": [("竜", "Dragon"), ("剣士", "Swordsman"), ("狂戦士", "Berserker"), ("火蜥蜴", "Salamander"),
          ("鬼", "Ogre"), ("傭兵", "Mercenary"), ("砲兵", "Gunner"), ("狼", "Wolf"),
          ("闘士", "Brawler"), ("炎魔", "Flame Fiend"), ("鍛冶師", "Smith"), ("猪", "Boar"),
          ("騎兵", "Rider"), ("飛竜", "Wyvern"), ("火の鳥", "Firebird")],
    "G": [("エルフ", "Elf"), ("熊", "Bear"), ("大鹿", "Stag"), ("樹人", "Treefolk"),
          ("狩人", "Hunter"), ("妖精", "Fairy"), ("大蛇", "Viper"), ("大猿", "Great Ape"),
          ("森番", "Warden"), ("蜂", "Wasp"), ("牙猪", "Tusker"), ("梟", "Owl"),
          ("蔦の魔物", "Vine Creeper"), ("巨人", "Giant"), ("牙獣", "Fang Beast")],
    "P": [("死霊術師", "Necromancer"), ("亡者", "Revenant"), ("吸血鬼", "Vampire"), ("蝙蝠", "Bat"),
          ("鬼婆", "Hag"), ("死神", "Reaper"), ("骸骨", "Skeleton"), ("悪魔", "Demon"),
          ("鴉", "Raven"), ("大蜘蛛", "Spider"), ("幽鬼", "Specter"), ("骨竜", "Bone Drake"),
          ("暗殺者", "Assassin"), ("呪術師", "Hexer"), ("墓守", "Gravekeeper")],
    "N": [("機兵", "Automaton"), ("用心棒", "Bodyguard"), ("ゴーレム", "Golem"), ("商人", "Merchant"),
          ("番犬", "Hound"), ("学者", "Scholar"), ("錬金術師", "Alchemist"), ("道化", "Jester"),
          ("吟遊詩人", "Bard"), ("衛兵", "Sentinel"), ("盗賊", "Rogue"), ("巨兵", "Colossus"),
          ("時計守", "Clockkeeper"), ("鍛冶屋", "Forger"), ("探検家", "Explorer")],
}
